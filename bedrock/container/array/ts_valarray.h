#ifndef TS_VALARRAY_H_INCLUDED
#define TS_VALARRAY_H_INCLUDED

// bTValArray<T>: the growable array of plain values (numbers, vectors,
// matrices, identifiers). Slots are raw memory: growth fills new slots with
// zero bytes, elements move as bytes and the stream form is one raw block.
// That is sound only for trivially copyable types, which the array demands.
//
// bTSortedValArray<T>: a value array that an owner keeps in order through a
// comparison function and a sorted flag.

#include "bedrock/container/array/ts_arraybase.h"
#include "bedrock/container/ts_containerstream.h"

class bCIStream;
class bCOStream;

template <typename T> class bTValArray : public bTArrayBase<T>
{
    static_assert(std::is_trivially_copyable_v<T>, "bTValArray holds trivially copyable values; use bTObjArray");
    using Base = bTArrayBase<T>;

public:
    bTValArray() = default;
    bTValArray(bTValArray const & a_Other) : Base() { CopyFrom(a_Other); }
    bTValArray(bTValArray && a_Other) noexcept : Base() { this->TakeFields(a_Other); }
    ~bTValArray() { RemoveAll(); }

    bTValArray & operator=(bTValArray const & a_Other)
    {
        if (this != &a_Other)
            CopyFrom(a_Other);
        return *this;
    }
    bTValArray & operator=(bTValArray && a_Other) noexcept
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
    // Reserve, then count = a_iCount; dropped elements keep their bytes.
    void SetCount(TSI32 a_iCount, TSI32 a_iGrow = 0)
    {
        if (a_iCount < 0)
            a_iCount = 0;
        Reserve(a_iCount, a_iGrow);
        this->m_i32Count = a_iCount;
    }
    void SetCountExact(TSI32 a_iCount) { SetCount(a_iCount, -1); }

    T & Add(T const & a_Value)
    {
        TSI32 const iCount = this->m_i32Count;
        if (iCount < this->m_i32Capacity)
        {
            T * const pData  = this->m_pData;
            this->m_i32Count = iCount + 1;
            pData[iCount]    = a_Value;
            return pData[iCount];
        }
        return AddGrowing(a_Value);
    }
    // Appends a slot without writing it: zero bytes when the block grew for
    // it, otherwise what the slot last held. The caller fills it.
    T & AddNew()
    {
        Reserve(this->m_i32Count + 1);
        return this->m_pData[this->m_i32Count++];
    }
    T & InsertAt(TSI32 a_iIndex, T const & a_Value)
    {
        T const Value = a_Value;
        T &     Slot  = InsertNewAt(a_iIndex);
        Slot          = Value;
        return Slot;
    }
    // Opens a slot at the index; it still holds the bytes of the element
    // that moved up. The caller fills it.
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
        --this->m_i32Count;
    }
    void RemoveAtUnordered(TSI32 a_iIndex)
    {
        if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(this->m_i32Count))
            return;
        this->m_pData[a_iIndex] = this->m_pData[this->m_i32Count - 1];
        --this->m_i32Count;
    }
    TSBool Remove(T const & a_Value)
    {
        TSI32 const iIndex = this->Find(a_Value);
        if (iIndex < 0)
            return TSFalse;
        RemoveAt(iIndex);
        return TSTrue;
    }
    void RemoveAll() { this->FreeRawBlock(); }
    void Swap(bTValArray & a_Other) { this->SwapFields(a_Other); }

    // Stream form: u8 version 1, u32 count, then count elements as one block.
    void Write(bCOStream & a_Stream) const
    {
        bSContainerStream::WriteHeader(a_Stream, this->m_i32Count);
        if (this->m_i32Count)
            bSContainerStream::WriteRaw(a_Stream, this->m_pData,
                                        sizeof(T) * static_cast<std::size_t>(this->m_i32Count));
    }
    // Reads the stream form; the capacity becomes exactly the count when it
    // was smaller. A count the stream cannot hold, or a short block, leaves
    // the array empty and the stream failed.
    TSBool Read(bCIStream & a_Stream)
    {
        TSI32 iCount = 0;
        if (!bSContainerStream::ReadHeader(a_Stream, sizeof(T), iCount))
        {
            RemoveAll();
            return TSFalse;
        }
        // When the stream cannot tell its size, storage grows as the bytes
        // arrive rather than trusting the count.
        if (!bSContainerStream::IsSizeUnknown(a_Stream) && !TryReserve(iCount, -1))
            return FailRead(a_Stream);
        TSI32 iDone = 0;
        while (iDone < iCount)
        {
            if (iDone == this->m_i32Capacity &&
                !TryReserve(bSContainerStream::NextReadCapacity(this->m_i32Capacity, iCount), -1))
                return FailRead(a_Stream);
            TSI32 const iEnd = this->m_i32Capacity < iCount ? this->m_i32Capacity : iCount;
            if (!bSContainerStream::ReadRaw(a_Stream, this->m_pData + iDone,
                                            sizeof(T) * static_cast<std::size_t>(iEnd - iDone)))
                return FailRead(a_Stream);
            iDone = iEnd;
        }
        this->m_i32Count = iCount;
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
    // Add when the block must grow first; the value is copied before, since
    // it may lie in the block that moves.
    T & AddGrowing(T const a_Value)
    {
        Reserve(this->m_i32Count + 1);
        T & Slot = this->m_pData[this->m_i32Count++];
        Slot     = a_Value;
        return Slot;
    }

    template <typename IStream> TSBool FailRead(IStream & a_Stream)
    {
        RemoveAll();
        bSContainerStream::Fail(a_Stream);
        return TSFalse;
    }

    bool TryReserve(TSI32 a_iNeeded, TSI32 a_iGrow)
    {
        TSI32 const iCapacity = this->GetReservedCapacity(a_iNeeded, a_iGrow);
        if (iCapacity == this->m_i32Capacity)
            return a_iNeeded <= this->m_i32Capacity;
        return this->ResizeRawBlock(iCapacity, a_iGrow < 0);
    }

    void CopyFrom(bTValArray const & a_Other)
    {
        SetCountExact(a_Other.m_i32Count);
        // A count is never negative: the length is taken from it unsigned,
        // so the compiler sees no copy of a negative count's length either.
        std::size_t const uCount = static_cast<TSU32>(a_Other.m_i32Count);
        if (uCount)
            std::memcpy(static_cast<void *>(this->m_pData), a_Other.m_pData, sizeof(T) * uCount);
    }
};

template <typename T> class bTSortedValArray : public bTValArray<T>
{
public:
    bTSortedValArray() = default;

    void SetCompareFunction(bFArrayCompare a_pCompare)
    {
        m_pCompare = a_pCompare ? a_pCompare : &g_ArraySortDefaultCompare;
        m_bSorted  = this->m_i32Count < 2;
    }
    bFArrayCompare GetCompareFunction() const { return m_pCompare; }
    TSBool         IsSorted() const { return m_bSorted; }
    // Marks the order as unknown (after the owner changed elements).
    void SetUnsorted() { m_bSorted = TSFalse; }

    void Sort()
    {
        if (m_bSorted)
            return;
        g_ArrayInsertionSort(this->m_pData, static_cast<unsigned int>(this->m_i32Count), sizeof(T), m_pCompare, true);
        m_bSorted = TSTrue;
    }

    // Inserts the value before the elements that compare equal to it and
    // returns its index.
    TSI32 InsertSorted(T const & a_Value)
    {
        T const Value = a_Value;
        Sort();
        TSI32 iLow  = 0;
        TSI32 iHigh = this->m_i32Count - 1;
        TSI32 iMid  = iHigh / 2;
        while (iLow < iHigh)
        {
            if (m_pCompare(&Value, this->m_pData + iMid) <= 0)
                iHigh = iMid - 1;
            else
                iLow = iMid + 1;
            iMid = (iLow + iHigh) / 2;
        }
        if (iMid < this->m_i32Count && m_pCompare(&Value, this->m_pData + iMid) > 0)
            ++iMid;
        this->InsertAt(iMid, Value);
        return iMid;
    }

    // Index of an element that compares equal to the value, or -1.
    TSI32 FindSorted(T const & a_Value)
    {
        Sort();
        TSI32 iLow  = 0;
        TSI32 iHigh = this->m_i32Count - 1;
        while (iLow <= iHigh)
        {
            TSI32 const iMid   = iLow + (iHigh - iLow) / 2;
            int const   iOrder = m_pCompare(&a_Value, this->m_pData + iMid);
            if (iOrder == 0)
                return iMid;
            if (iOrder < 0)
                iHigh = iMid - 1;
            else
                iLow = iMid + 1;
        }
        return -1;
    }

    // Appending breaks the order.
    T & Add(T const & a_Value)
    {
        m_bSorted = m_bSorted && this->m_i32Count == 0;
        return bTValArray<T>::Add(a_Value);
    }

private:
    bFArrayCompare m_pCompare = &g_ArraySortDefaultCompare;
    TSBool         m_bSorted  = TSTrue;
};

#endif
