#ifndef TS_REFPTRARRAY_H_INCLUDED
#define TS_REFPTRARRAY_H_INCLUDED

// bTRefPtrArray<T *>: a growable array of pointers to reference-counted
// objects. Every non-null pointer in use holds one reference: storing takes
// one (AddReference), removing or replacing releases it (ReleaseReference).
// Slots past the count are null. Elements are read by value and replaced
// with SetAt, so no reference can be lost by writing a slot directly.

#include "bedrock/container/array/ts_arraybase.h"

// Reports the refused insertion of a new (null) element as a fatal error.
BEDROCK_EXPORT void g_RefPtrArrayInsertNewRefused();

template <typename T> class bTRefPtrArray : public bTArrayBase<T>
{
    static_assert(std::is_pointer_v<T>, "bTRefPtrArray holds pointers: bTRefPtrArray<X *>");
    using Base = bTArrayBase<T>;

public:
    bTRefPtrArray() = default;
    bTRefPtrArray(bTRefPtrArray const & a_Other) : Base() { CopyFrom(a_Other); }
    bTRefPtrArray(bTRefPtrArray && a_Other) noexcept : Base() { this->TakeFields(a_Other); }
    ~bTRefPtrArray() { RemoveAll(); }

    bTRefPtrArray & operator=(bTRefPtrArray const & a_Other)
    {
        if (this != &a_Other)
            CopyFrom(a_Other);
        return *this;
    }
    bTRefPtrArray & operator=(bTRefPtrArray && a_Other) noexcept
    {
        if (this != &a_Other)
        {
            RemoveAll();
            this->TakeFields(a_Other);
        }
        return *this;
    }

    // Read access (no range check).
    T         operator[](TSI32 a_iIndex) const { return this->m_pData[a_iIndex]; }
    T         GetAt(TSI32 a_iIndex) const { return this->m_pData[a_iIndex]; }
    T         GetLast() const { return this->m_pData[this->m_i32Count - 1]; }
    T const * begin() const { return this->m_pData; }
    T const * end() const { return this->m_pData + this->m_i32Count; }

    // Replaces the element at the index: the new object gains a reference
    // before the old one loses its own.
    void SetAt(TSI32 a_iIndex, T a_pValue)
    {
        T & Slot = this->m_pData[a_iIndex];
        if (a_pValue)
            a_pValue->AddReference();
        T const pOld = Slot;
        Slot         = a_pValue;
        if (pOld)
            pOld->ReleaseReference();
    }

    void Reserve(TSI32 a_iNeeded, TSI32 a_iGrow = 0)
    {
        if (!TryReserve(a_iNeeded, a_iGrow))
            bSContainerMemory::ThrowOutOfMemory();
    }
    // Reserve, then count = a_iCount; dropped elements are released.
    void SetCount(TSI32 a_iCount, TSI32 a_iGrow = 0)
    {
        if (a_iCount < 0)
            a_iCount = 0;
        Reserve(a_iCount, a_iGrow);
        while (this->m_i32Count > a_iCount)
            ReleaseSlot(--this->m_i32Count);
        this->m_i32Count = a_iCount;
    }
    void SetCountExact(TSI32 a_iCount) { SetCount(a_iCount, -1); }

    T Add(T a_pValue)
    {
        if (this->m_i32Count >= this->m_i32Capacity)
            Reserve(this->m_i32Count + 1);
        if (a_pValue)
            a_pValue->AddReference();
        this->m_pData[this->m_i32Count++] = a_pValue;
        return a_pValue;
    }
    T InsertAt(TSI32 a_iIndex, T a_pValue)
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
        if (a_pValue)
            a_pValue->AddReference();
        this->m_pData[a_iIndex] = a_pValue;
        return a_pValue;
    }
    // A new element of a reference array has no object to refer to: the
    // request is refused with a fatal error. Should the report return (the
    // user chose to go on), nothing is inserted and the result is null.
    T InsertNewAt(TSI32)
    {
        g_RefPtrArrayInsertNewRefused();
        return nullptr;
    }

    void RemoveAt(TSI32 a_iIndex)
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(this->m_i32Count))
            return;
        T const     pOld  = this->m_pData[a_iIndex];
        TSI32 const iTail = this->m_i32Count - a_iIndex - 1;
        if (iTail > 0)
            std::memmove(static_cast<void *>(this->m_pData + a_iIndex), this->m_pData + a_iIndex + 1,
                         sizeof(T) * static_cast<std::size_t>(iTail));
        this->m_pData[--this->m_i32Count] = nullptr;
        if (pOld)
            pOld->ReleaseReference();
    }
    TSBool Remove(T a_pValue)
    {
        TSI32 const iIndex = this->Find(a_pValue);
        if (iIndex < 0)
            return TSFalse;
        RemoveAt(iIndex);
        return TSTrue;
    }
    // Releases every element and frees the block.
    void RemoveAll()
    {
        while (this->m_i32Count > 0)
            ReleaseSlot(--this->m_i32Count);
        this->FreeRawBlock();
    }
    void Swap(bTRefPtrArray & a_Other) { this->SwapFields(a_Other); }

protected:
    // Clears the slot first, so that a release that reaches back into the
    // array finds it consistent.
    void ReleaseSlot(TSI32 a_iIndex)
    {
        T const pOld            = this->m_pData[a_iIndex];
        this->m_pData[a_iIndex] = nullptr;
        if (pOld)
            pOld->ReleaseReference();
    }
    bool TryReserve(TSI32 a_iNeeded, TSI32 a_iGrow)
    {
        TSI32 const iCapacity = this->GetReservedCapacity(a_iNeeded, a_iGrow);
        if (iCapacity == this->m_i32Capacity)
            return a_iNeeded <= this->m_i32Capacity;
        return this->ResizeRawBlock(iCapacity, a_iGrow < 0);
    }
    void CopyFrom(bTRefPtrArray const & a_Other)
    {
        TSI32 const iCount = a_Other.m_i32Count;
        SetCountExact(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
            SetAt(i, a_Other.m_pData[i]);
    }
};

#endif
