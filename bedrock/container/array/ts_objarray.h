#ifndef TS_OBJARRAY_H_INCLUDED
#define TS_OBJARRAY_H_INCLUDED

// bTObjArray<T>: the growable array of objects. Every slot of the capacity
// holds a constructed T; slots past the count hold default objects. When the
// block must move, elements are moved with their move constructors (a plain
// reallocation is used only for trivially copyable types), so types that
// point into themselves stay sound.

#include "bedrock/container/array/ts_arraybase.h"
#include "bedrock/container/ts_containerstream.h"

// Moves are written static_cast<T &&> (what std::move is), so that the
// header does not bring <utility> into every file with an array.

class bCIStream;
class bCOStream;

template <typename T> class bTObjArray : public bTArrayBase<T>
{
    using Base = bTArrayBase<T>;

public:
    using Base::GetCount;

    bTObjArray() = default;
    bTObjArray(bTObjArray const & a_Other) : Base() { CopyFrom(a_Other); }
    bTObjArray(bTObjArray && a_Other) noexcept : Base() { this->TakeFields(a_Other); }
    ~bTObjArray() { RemoveAll(); }

    bTObjArray & operator=(bTObjArray const & a_Other)
    {
        if (this != &a_Other)
            CopyFrom(a_Other);
        return *this;
    }
    bTObjArray & operator=(bTObjArray && a_Other) noexcept
    {
        if (this != &a_Other)
        {
            RemoveAll();
            this->TakeFields(a_Other);
        }
        return *this;
    }

    // Makes the capacity at least a_iNeeded (growth 0: automatic margin,
    // negative: exactly a_iNeeded).
    void Reserve(TSI32 a_iNeeded, TSI32 a_iGrow = 0)
    {
        if (!TryReserve(a_iNeeded, a_iGrow))
            bSContainerMemory::ThrowOutOfMemory();
    }

    // Reserve, then count = a_iCount. Dropped elements are destroyed and
    // default objects are made in their slots.
    void SetCount(TSI32 a_iCount, TSI32 a_iGrow = 0)
    {
        if (a_iCount < 0)
            a_iCount = 0;
        Reserve(a_iCount, a_iGrow);
        ApplyCount(a_iCount);
    }

    // As SetCount, but a capacity below the count becomes exactly the count.
    void SetCountExact(TSI32 a_iCount) { SetCount(a_iCount, -1); }

    T & Add(T const & a_Value)
    {
        if (this->m_i32Count == this->m_i32Capacity)
        {
            if (this->IsInBlock(&a_Value))
            {
                T Copy(a_Value);
                return Add(static_cast<T &&>(Copy));
            }
            Grow();
        }
        T & Slot = this->m_pData[this->m_i32Count++];
        Slot     = a_Value;
        return Slot;
    }
    T & Add(T && a_Value)
    {
        if (this->m_i32Count == this->m_i32Capacity)
        {
            if (this->IsInBlock(&a_Value))
            {
                T Moved(static_cast<T &&>(a_Value));
                return Add(static_cast<T &&>(Moved));
            }
            Grow();
        }
        T & Slot = this->m_pData[this->m_i32Count++];
        Slot     = static_cast<T &&>(a_Value);
        return Slot;
    }
    // Appends a default object and returns it.
    T & AddNew()
    {
        if (this->m_i32Count == this->m_i32Capacity)
            Grow();
        return this->m_pData[this->m_i32Count++];
    }

    // Inserts a copy of the value before the element at the index (an index
    // at the count appends; indices outside 0..count are clamped).
    T & InsertAt(TSI32 a_iIndex, T const & a_Value)
    {
        if (this->IsInBlock(&a_Value))
        {
            T Copy(a_Value);
            return InsertNewAt(a_iIndex) = static_cast<T &&>(Copy);
        }
        return InsertNewAt(a_iIndex) = a_Value;
    }
    T & InsertAt(TSI32 a_iIndex, T && a_Value)
    {
        if (this->IsInBlock(&a_Value))
        {
            T Moved(static_cast<T &&>(a_Value));
            return InsertNewAt(a_iIndex) = static_cast<T &&>(Moved);
        }
        return InsertNewAt(a_iIndex) = static_cast<T &&>(a_Value);
    }
    // Inserts a default object at the index and returns it.
    T & InsertNewAt(TSI32 a_iIndex)
    {
        a_iIndex = ClampInsertIndex(a_iIndex);
        Reserve(this->m_i32Count + 1);
        T * pData = this->m_pData;
        // The slot at the old count holds a default object; the elements
        // from the index on move up one place into it.
        for (TSI32 i = this->m_i32Count; i > a_iIndex; --i)
            pData[i] = static_cast<T &&>(pData[i - 1]);
        ++this->m_i32Count;
        if (a_iIndex != this->m_i32Count - 1)
            ResetSlot(a_iIndex);
        return pData[a_iIndex];
    }

    // Removes the element at the index, keeping the order of the rest. An
    // index outside 0..count-1 changes nothing.
    void RemoveAt(TSI32 a_iIndex)
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(this->m_i32Count))
            return;
        T * pData = this->m_pData;
        for (TSI32 i = a_iIndex; i + 1 < this->m_i32Count; ++i)
            pData[i] = static_cast<T &&>(pData[i + 1]);
        ResetSlot(--this->m_i32Count);
    }
    // Removes the element at the index by moving the last element into its
    // place (the order is not kept).
    void RemoveAtUnordered(TSI32 a_iIndex)
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(this->m_i32Count))
            return;
        TSI32 const iLast = this->m_i32Count - 1;
        if (a_iIndex != iLast)
            this->m_pData[a_iIndex] = static_cast<T &&>(this->m_pData[iLast]);
        ResetSlot(iLast);
        this->m_i32Count = iLast;
    }
    // Removes the last element equal to the value; false when there is none.
    TSBool Remove(T const & a_Value)
    {
        TSI32 const iIndex = this->Find(a_Value);
        if (iIndex < 0)
            return TSFalse;
        RemoveAt(iIndex);
        return TSTrue;
    }
    // Destroys every slot and frees the block.
    void RemoveAll()
    {
        for (TSI32 i = 0; i < this->m_i32Capacity; ++i)
            this->m_pData[i].~T();
        this->FreeRawBlock();
    }
    void Swap(bTObjArray & a_Other) { this->SwapFields(a_Other); }

    // Stream form: u8 version 1, u32 count, each element in its own form.
    void Write(bCOStream & a_Stream) const
    {
        bSContainerStream::WriteHeader(a_Stream, this->m_i32Count);
        for (TSI32 i = 0; i < this->m_i32Count; ++i)
            this->m_pData[i] >> a_Stream;
    }
    // Reads the stream form over the existing elements; the capacity becomes
    // exactly the count when it was smaller. A count the stream cannot hold
    // or a short element leaves the array empty and the stream failed.
    TSBool Read(bCIStream & a_Stream)
    {
        TSI32 iCount = 0;
        if (!bTContainerReadHeader<T>::Read(a_Stream, iCount))
        {
            RemoveAll();
            return TSFalse;
        }
        // When the stream cannot tell its size, storage grows as elements
        // arrive rather than trusting the count.
        bool const bGrowAsRead = bSContainerStream::IsSizeUnknown(a_Stream);
        if (!bGrowAsRead && !TryReserve(iCount, -1))
            return FailRead(a_Stream);
        for (TSI32 i = 0; i < iCount; ++i)
        {
            if (i == this->m_i32Capacity &&
                !TryReserve(bSContainerStream::NextReadCapacity(this->m_i32Capacity, iCount), -1))
                return FailRead(a_Stream);
            this->m_pData[i] << a_Stream;
            if (bSContainerStream::IsFailed(a_Stream))
                return FailRead(a_Stream);
        }
        ApplyCount(iCount);
        return TSTrue;
    }
    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        Write(a_Stream);
        return a_Stream;
    }
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        Read(a_Stream);
        return a_Stream;
    }

protected:
    // Room for one more element (the slow path of the appends).
    [[gnu::noinline]] void Grow() { Reserve(this->m_i32Count + 1); }

    template <typename IStream> TSBool FailRead(IStream & a_Stream)
    {
        RemoveAll();
        bSContainerStream::Fail(a_Stream);
        return TSFalse;
    }

    TSI32 ClampInsertIndex(TSI32 a_iIndex) const
    {
        if (a_iIndex < 0)
            return 0;
        return a_iIndex > this->m_i32Count ? this->m_i32Count : a_iIndex;
    }

    void ResetSlot(TSI32 a_iIndex)
    {
        T * pSlot = this->m_pData + a_iIndex;
        pSlot->~T();
        ::new (static_cast<void *>(pSlot)) T();
    }

    void ApplyCount(TSI32 a_iCount)
    {
        for (TSI32 i = a_iCount; i < this->m_i32Count; ++i)
            ResetSlot(i);
        this->m_i32Count = a_iCount;
    }

    bool TryReserve(TSI32 a_iNeeded, TSI32 a_iGrow)
    {
        TSI32 const iCapacity = this->GetReservedCapacity(a_iNeeded, a_iGrow);
        if (iCapacity == this->m_i32Capacity)
            return a_iNeeded <= this->m_i32Capacity;
        return ResizeBlock(iCapacity, a_iGrow < 0);
    }

    // Raises the capacity to a_iCapacity slots and fills the new ones with
    // default objects; the block grows first when it must (exactly or
    // geometrically, see GetBlockSlots).
    bool ResizeBlock(TSI32 a_iCapacity, bool a_bExact)
    {
        if (a_iCapacity > this->m_i32BlockSlots)
        {
            TSI32 const iSlots = this->GetBlockSlots(a_iCapacity, a_bExact);
            // Without room for the margin, the capacity alone.
            if (!MoveToBlock(iSlots) && (iSlots == a_iCapacity || !MoveToBlock(a_iCapacity)))
                return false;
        }
        for (TSI32 i = this->m_i32Capacity; i < a_iCapacity; ++i)
            ::new (static_cast<void *>(this->m_pData + i)) T();
        this->m_i32Capacity = a_iCapacity;
        return true;
    }
    // Moves the objects of the capacity into a block of a_iSlots slots.
    bool MoveToBlock(TSI32 a_iSlots)
    {
        TSI32 const iOld = this->m_i32Capacity;
        T *         pNew;
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            pNew = static_cast<T *>(bSContainerMemory::Realloc(this->m_pData, sizeof(T), a_iSlots));
            if (!pNew)
                return false;
        }
        else
        {
            pNew = static_cast<T *>(bSContainerMemory::Alloc(sizeof(T), a_iSlots));
            if (!pNew)
                return false;
            for (TSI32 i = 0; i < iOld; ++i)
            {
                ::new (static_cast<void *>(pNew + i)) T(static_cast<T &&>(this->m_pData[i]));
                this->m_pData[i].~T();
            }
            bSContainerMemory::Free(this->m_pData);
        }
        this->m_pData         = pNew;
        this->m_i32BlockSlots = a_iSlots;
        return true;
    }

    void CopyFrom(bTObjArray const & a_Other)
    {
        SetCountExact(a_Other.m_i32Count);
        for (TSI32 i = 0; i < a_Other.m_i32Count; ++i)
            this->m_pData[i] = a_Other.m_pData[i];
    }
};

#endif
