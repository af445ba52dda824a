#ifndef TS_ARRAYBASE_H_INCLUDED
#define TS_ARRAYBASE_H_INCLUDED

// The common layout of every growable array: the element block, the number
// of elements in use and the number of slots. The block comes from the
// memory admin; what the slots hold (constructed objects or raw bytes) is
// decided by the derived array.
//
// The capacity an array reports follows the growth rule exactly (at most
// 1,024 slots at a time, exact for copies and stream input). Underneath,
// automatic growth reserves the block geometrically (twice the slots it had,
// at least what the rule asks for), so that a run of appends moves each
// element a constant number of times on average, whatever state the heap is
// in. The slots of the block beyond the capacity are raw memory that the
// array does not use until its capacity reaches them.

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "bedrock/container/ts_containermemory.h"
#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;

// Sorting of raw element blocks (owners that keep value arrays in order).
// Insertion sort for nearly sorted arrays of small elements; elements wider
// than 24 bytes, and disordered input when a_bGiveUp is set, go to qsort.
typedef int (*bFArrayCompare)(void const *, void const *);
BEDROCK_EXPORT void g_ArrayInsertionSort(void * a_pData, unsigned int a_u32Count, unsigned int a_u32ElementSize,
                                         bFArrayCompare a_pCompare, bool a_bGiveUp);
// Compares the first 32 bits of both elements as unsigned numbers: -1, 0, 1.
BEDROCK_EXPORT int g_ArraySortDefaultCompare(void const * a_pA, void const * a_pB);

template <typename T> class bTArrayBase
{
public:
    // A read position: the index and the block it indexes.
    class bCConstIterator
    {
    public:
        bCConstIterator() = default;
        bCConstIterator(TSI32 a_iIndex, T const * a_pData) : m_iIndex(a_iIndex), m_pData(a_pData) {}
        T const &         operator*() const { return m_pData[m_iIndex]; }
        T const *         operator->() const { return m_pData + m_iIndex; }
        bCConstIterator & operator++()
        {
            ++m_iIndex;
            return *this;
        }
        bCConstIterator operator++(int)
        {
            bCConstIterator Old = *this;
            ++m_iIndex;
            return Old;
        }
        bool operator==(bCConstIterator const & a_Other) const
        {
            return m_iIndex == a_Other.m_iIndex && m_pData == a_Other.m_pData;
        }
        bool  operator!=(bCConstIterator const & a_Other) const { return !(*this == a_Other); }
        TSI32 GetIndex() const { return m_iIndex; }

    private:
        TSI32     m_iIndex = 0;
        T const * m_pData  = nullptr;
    };

    TSI32     GetCount() const { return m_i32Count; }
    TSI32     GetCapacity() const { return m_i32Capacity; }
    TSBool    IsEmpty() const { return m_i32Count == 0; }
    T *       GetArray() { return m_pData; }
    T const * GetArray() const { return m_pData; }

    // No range check: the index must be below the count.
    T &       operator[](TSI32 a_iIndex) { return m_pData[a_iIndex]; }
    T const & operator[](TSI32 a_iIndex) const { return m_pData[a_iIndex]; }
    T &       GetAt(TSI32 a_iIndex) { return m_pData[a_iIndex]; }
    T const & GetAt(TSI32 a_iIndex) const { return m_pData[a_iIndex]; }
    T &       GetLast() { return m_pData[m_i32Count - 1]; }
    T const & GetLast() const { return m_pData[m_i32Count - 1]; }

    // Index of the last element equal to the value, or -1.
    TSI32 Find(T const & a_Value) const
    {
        for (TSI32 i = m_i32Count - 1; i >= 0; --i)
            if (m_pData[i] == a_Value)
                return i;
        return -1;
    }
    TSBool Contains(T const & a_Value) const { return Find(a_Value) != -1; }

    bCConstIterator Begin() const { return bCConstIterator(0, m_pData); }
    bCConstIterator End() const { return bCConstIterator(m_i32Count, m_pData); }

    // Range-for support.
    T *       begin() { return m_pData; }
    T *       end() { return m_pData + m_i32Count; }
    T const * begin() const { return m_pData; }
    T const * end() const { return m_pData + m_i32Count; }

    // The automatic growth margin for an array of capacity a_iCapacity:
    // max(4, min(capacity / 8, 1024)).
    static TSI32 GetAutoGrow(TSI32 a_iCapacity)
    {
        if (a_iCapacity < 32)
            return 4;
        if (a_iCapacity > 8199)
            return 1024;
        return a_iCapacity / 8;
    }

    // The capacity a reserve of a_iNeeded slots with growth a_iGrow leads to
    // (0: automatic, negative: exact), or the current capacity when it
    // suffices. Never above INT32_MAX.
    TSI32 GetReservedCapacity(TSI32 a_iNeeded, TSI32 a_iGrow) const
    {
        if (a_iNeeded <= 0 || m_i32Capacity >= a_iNeeded)
            return m_i32Capacity;
        if (a_iGrow == 0)
            a_iGrow = GetAutoGrow(m_i32Capacity);
        else if (a_iGrow < 0)
            a_iGrow = 0;
        TSI64 const i64Capacity = static_cast<TSI64>(a_iNeeded) + a_iGrow;
        return i64Capacity > INT32_MAX ? INT32_MAX : static_cast<TSI32>(i64Capacity);
    }

protected:
    bTArrayBase()                                = default;
    ~bTArrayBase()                               = default;
    bTArrayBase(bTArrayBase const &)             = delete;
    bTArrayBase & operator=(bTArrayBase const &) = delete;

    void SwapFields(bTArrayBase & a_Other)
    {
        SwapField(m_pData, a_Other.m_pData);
        SwapField(m_i32Count, a_Other.m_i32Count);
        SwapField(m_i32Capacity, a_Other.m_i32Capacity);
        SwapField(m_i32BlockSlots, a_Other.m_i32BlockSlots);
    }
    // The fields are a pointer and numbers: swapped by hand, so that every
    // file with an array does not parse <utility> for std::swap.
    template <typename F> static void SwapField(F & a_Left, F & a_Right)
    {
        F const Kept = a_Left;
        a_Left       = a_Right;
        a_Right      = Kept;
    }
    void TakeFields(bTArrayBase & a_Other)
    {
        m_pData                 = a_Other.m_pData;
        m_i32Count              = a_Other.m_i32Count;
        m_i32Capacity           = a_Other.m_i32Capacity;
        m_i32BlockSlots         = a_Other.m_i32BlockSlots;
        a_Other.m_pData         = nullptr;
        a_Other.m_i32Count      = 0;
        a_Other.m_i32Capacity   = 0;
        a_Other.m_i32BlockSlots = 0;
    }
    // The slots a block for a_iCapacity should have: exactly that for an
    // exact reserve, else twice the slots the block has (at least the
    // capacity, never past what one block may hold).
    TSI32 GetBlockSlots(TSI32 a_iCapacity, bool a_bExact) const
    {
        if (a_bExact || a_iCapacity <= m_i32BlockSlots)
            return a_iCapacity;
        TSI64 i64Slots = static_cast<TSI64>(m_i32BlockSlots) * 2;
        if (i64Slots < a_iCapacity)
            i64Slots = a_iCapacity;
        TSI64 const i64Limit = static_cast<TSI64>(bSContainerMemory::MaxBlockSize / sizeof(T));
        if (i64Slots > i64Limit)
            i64Slots = i64Limit > a_iCapacity ? i64Limit : a_iCapacity;
        return i64Slots > INT32_MAX ? INT32_MAX : static_cast<TSI32>(i64Slots);
    }
    // True when the value lives inside this array's block (it would move
    // or vanish when the block is resized).
    bool IsInBlock(T const * a_pValue) const
    {
        std::uintptr_t const Value = reinterpret_cast<std::uintptr_t>(a_pValue);
        std::uintptr_t const Begin = reinterpret_cast<std::uintptr_t>(m_pData);
        return m_pData && Value >= Begin && Value < Begin + sizeof(T) * static_cast<std::size_t>(m_i32Capacity);
    }
    // Raises the capacity of a block of raw slots to a_iCapacity, clearing
    // the slots it adds to zero bytes; the block grows when it must (exactly
    // or geometrically, see GetBlockSlots). False (nothing changed) when
    // memory is short.
    bool ResizeRawBlock(TSI32 a_iCapacity, bool a_bExact)
    {
        if (a_iCapacity > m_i32BlockSlots)
        {
            TSI32 iSlots = GetBlockSlots(a_iCapacity, a_bExact);
            T *   pNew   = static_cast<T *>(bSContainerMemory::Realloc(m_pData, sizeof(T), iSlots));
            if (!pNew && iSlots > a_iCapacity) // no room for the margin: the capacity alone
            {
                iSlots = a_iCapacity;
                pNew   = static_cast<T *>(bSContainerMemory::Realloc(m_pData, sizeof(T), iSlots));
            }
            if (!pNew)
                return false;
            m_pData         = pNew;
            m_i32BlockSlots = iSlots;
        }
        if (a_iCapacity > m_i32Capacity)
            std::memset(static_cast<void *>(m_pData + m_i32Capacity), 0,
                        sizeof(T) * static_cast<std::size_t>(a_iCapacity - m_i32Capacity));
        m_i32Capacity = a_iCapacity;
        return true;
    }
    void FreeRawBlock()
    {
        bSContainerMemory::Free(m_pData);
        m_pData         = nullptr;
        m_i32Count      = 0;
        m_i32Capacity   = 0;
        m_i32BlockSlots = 0;
    }

    T *   m_pData         = nullptr;
    TSI32 m_i32Count      = 0;
    TSI32 m_i32Capacity   = 0;
    TSI32 m_i32BlockSlots = 0; // slots of the block, at least the capacity
};

#endif
