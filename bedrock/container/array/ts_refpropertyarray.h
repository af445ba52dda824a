#ifndef TS_REFPROPERTYARRAY_H_INCLUDED
#define TS_REFPROPERTYARRAY_H_INCLUDED

// bTRefPropertyArray<T *>: an array of reference-counted property objects
// (T derives from bCObjectRefBase) that streams its elements as whole
// object records. It holds its elements as bTRefPtrArray does: every
// non-null element in use holds one reference.
//
// Stream form: s32 count (no version byte), then per element the object
// reference form: u16 1, bool present, and when present the object record
// (class name, object header, body).
//
// Reading builds the elements aside and takes them over only when the whole
// form was read; on corrupt data the array keeps its elements. The stored
// class decides what is created: a stored object that is not a T is
// reported and dropped (its slot holds null).

#include <type_traits>

#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/container/ts_containerstream.h"

class bCObjectBase;
class bCObjectRefBase;
class bCPropertyObjectTypeBase;
class bCIStream;
class bCOStream;

// One element in the object reference form.
BEDROCK_EXPORT void g_WriteRefPropertyElement(bCOStream & a_Stream, bCObjectBase * a_pObject);
// Null for an absent element, a corrupt record (the stream then failed),
// or an object that is not of the expected class (reported); otherwise a
// new object holding one reference, which the caller takes over.
BEDROCK_EXPORT bCObjectBase * g_ReadRefPropertyElement(bCIStream &                      a_Stream,
                                                       bCPropertyObjectTypeBase const & a_Expected);
// Reports a stored element count that cannot be right (negative, above the
// cap or beyond the bytes left).
BEDROCK_EXPORT void g_ReportRefPropertyCount(TSI32 a_iCount);

template <typename T> class bTRefPropertyArray : public bTRefPtrArray<T>
{
    typedef std::remove_pointer_t<T> bCElement;
    typedef bTRefPtrArray<T>         Base;

public:
    bTRefPropertyArray() = default;
    bTRefPropertyArray(bTRefPropertyArray const & a_Other) : Base(a_Other) {}
    bTRefPropertyArray(bTRefPropertyArray && a_Other) noexcept : Base(static_cast<Base &&>(a_Other)) {}
    bTRefPropertyArray & operator=(bTRefPropertyArray const & a_Other)
    {
        Base::operator=(a_Other);
        return *this;
    }
    bTRefPropertyArray & operator=(bTRefPropertyArray && a_Other) noexcept
    {
        Base::operator=(static_cast<Base &&>(a_Other));
        return *this;
    }

    template <typename OStream> void Write(OStream & a_Stream) const
    {
        a_Stream.Write(static_cast<TSI32>(this->GetCount()));
        for (TSI32 i = 0; i < this->GetCount(); ++i)
            g_WriteRefPropertyElement(a_Stream, (*this)[i]);
    }

    // The most elements a stored array may claim.
    static constexpr TSI32 ms_iMaxStoredCount = 65536;

    // False, with the array as it was, when the form is short or corrupt;
    // a count that is negative, above the cap or beyond the bytes left
    // fails the stream with a fault report.
    template <typename IStream> TSBool Read(IStream & a_Stream)
    {
        static_assert(std::is_base_of_v<bCObjectRefBase, bCElement>,
                      "bTRefPropertyArray holds reference-counted property objects");
        TSI32 iCount = 0;
        if (a_Stream.Read(iCount) != sizeof(iCount))
            return TSFalse;
        // An element takes at least its u16 version and present flag.
        if (iCount < 0 || iCount > ms_iMaxStoredCount ||
            !bSContainerStream::FitsRemaining(a_Stream, static_cast<TSU32>(iCount), 3))
        {
            g_ReportRefPropertyCount(iCount);
            a_Stream.SetFailed();
            return TSFalse;
        }
        bTRefPropertyArray arrRead;
        bool const         bGrowAsRead = bSContainerStream::IsSizeUnknown(a_Stream);
        if (!bGrowAsRead)
            arrRead.SetCountExact(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
        {
            bCObjectBase * pObject = g_ReadRefPropertyElement(a_Stream, bCElement::GetThisType());
            if (a_Stream.IsFailed())
                return TSFalse;
            T pElement = static_cast<T>(pObject);
            if (bGrowAsRead)
                arrRead.Add(pElement);
            else
                arrRead.SetAt(i, pElement);
            // The array holds its own reference now.
            if (pElement)
                pElement->ReleaseReference();
        }
        this->Swap(arrRead);
        return TSTrue;
    }

    template <typename OStream> OStream & operator>>(OStream & a_Stream) const
    {
        Write(a_Stream);
        return a_Stream;
    }
    template <typename IStream> IStream & operator<<(IStream & a_Stream)
    {
        Read(a_Stream);
        return a_Stream;
    }
};

#endif
