#ifndef TS_PTRARRAY_H_INCLUDED
#define TS_PTRARRAY_H_INCLUDED

// bTPtrArray<T *>: a growable array of pointers it does not own. Slots are
// raw memory; new slots and slots dropped from the count are null.

#include "bedrock/container/array/ts_arraybase.h"

template <typename T> class bTPtrArray : public bTArrayBase<T>
{
    static_assert(std::is_pointer_v<T>, "bTPtrArray holds pointers: bTPtrArray<X *>");
    using Base = bTArrayBase<T>;

public:
    bTPtrArray() = default;
    bTPtrArray(bTPtrArray const & a_Other) : Base() { CopyFrom(a_Other); }
    bTPtrArray(bTPtrArray && a_Other) noexcept : Base() { this->TakeFields(a_Other); }
    ~bTPtrArray() { RemoveAll(); }

    bTPtrArray & operator=(bTPtrArray const & a_Other)
    {
        if (this != &a_Other)
            CopyFrom(a_Other);
        return *this;
    }
    bTPtrArray & operator=(bTPtrArray && a_Other) noexcept
    {
        if (this != &a_Other)
        {
            RemoveAll();
            this->TakeFields(a_Other);
        }
        return *this;
    }

    void Reserve(TSI32 a_iNeeded, TSI32 a_iGrow = 0)
    {
        if (!TryReserve(a_iNeeded, a_iGrow))
            bSContainerMemory::ThrowOutOfMemory();
    }
    void SetCount(TSI32 a_iCount, TSI32 a_iGrow = 0)
    {
        if (a_iCount < 0)
            a_iCount = 0;
        Reserve(a_iCount, a_iGrow);
        for (TSI32 i = a_iCount; i < this->m_i32Count; ++i)
            this->m_pData[i] = nullptr;
        this->m_i32Count = a_iCount;
    }
    void SetCountExact(TSI32 a_iCount) { SetCount(a_iCount, -1); }

    T & Add(T a_pValue)
    {
        if (this->m_i32Count >= this->m_i32Capacity)
            Grow();
        T & Slot = this->m_pData[this->m_i32Count++];
        Slot     = a_pValue;
        return Slot;
    }
    // Appends a null slot.
    T & AddNew() { return Add(nullptr); }
    T & InsertAt(TSI32 a_iIndex, T a_pValue)
    {
        T & Slot = InsertNewAt(a_iIndex);
        Slot     = a_pValue;
        return Slot;
    }
    // Opens a null slot at the index.
    T & InsertNewAt(TSI32 a_iIndex)
    {
        if (a_iIndex < 0)
            a_iIndex = 0;
        if (a_iIndex > this->m_i32Count)
            a_iIndex = this->m_i32Count;
        Reserve(this->m_i32Count + 1);
        if (a_iIndex < this->m_i32Count)
            std::memmove(static_cast<void *>(this->m_pData + a_iIndex + 1), this->m_pData + a_iIndex,
                         sizeof(T) * static_cast<std::size_t>(this->m_i32Count - a_iIndex));
        ++this->m_i32Count;
        this->m_pData[a_iIndex] = nullptr;
        return this->m_pData[a_iIndex];
    }
    void RemoveAt(TSI32 a_iIndex)
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(this->m_i32Count))
            return;
        TSI32 const iTail = this->m_i32Count - a_iIndex - 1;
        if (iTail > 0)
            std::memmove(static_cast<void *>(this->m_pData + a_iIndex), this->m_pData + a_iIndex + 1,
                         sizeof(T) * static_cast<std::size_t>(iTail));
        this->m_pData[--this->m_i32Count] = nullptr;
    }
    void RemoveAtUnordered(TSI32 a_iIndex)
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(this->m_i32Count))
            return;
        TSI32 const iLast       = --this->m_i32Count;
        this->m_pData[a_iIndex] = this->m_pData[iLast];
        this->m_pData[iLast]    = nullptr;
    }
    TSBool Remove(T a_pValue)
    {
        TSI32 const iIndex = this->Find(a_pValue);
        if (iIndex < 0)
            return TSFalse;
        RemoveAt(iIndex);
        return TSTrue;
    }
    void RemoveAll() { this->FreeRawBlock(); }
    void Swap(bTPtrArray & a_Other) { this->SwapFields(a_Other); }

protected:
    // Room for one more element (the slow path of Add).
    [[gnu::noinline]] void Grow() { Reserve(this->m_i32Count + 1); }

    bool TryReserve(TSI32 a_iNeeded, TSI32 a_iGrow)
    {
        TSI32 const iCapacity = this->GetReservedCapacity(a_iNeeded, a_iGrow);
        if (iCapacity == this->m_i32Capacity)
            return a_iNeeded <= this->m_i32Capacity;
        return this->ResizeRawBlock(iCapacity, a_iGrow < 0);
    }
    void CopyFrom(bTPtrArray const & a_Other)
    {
        SetCountExact(a_Other.m_i32Count);
        for (TSI32 i = 0; i < a_Other.m_i32Count; ++i)
            this->m_pData[i] = a_Other.m_pData[i];
    }
};

#endif
