#ifndef TS_FUZZOBJECTCOPIES_H_INCLUDED
#define TS_FUZZOBJECTCOPIES_H_INCLUDED

// For the targets that read one property object and check that its form
// reads back: the object a stream holds when it is of a kind the target
// keeps, and the comparison of two written forms. What a damaged input
// loses on its first read is lost from the first copy on, so the targets
// compare the copies of the copy.

#include <cstring>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

// The object a_Stream holds from its start when a_pfnKeep takes it, else
// null (anything read is released).
template <typename T> T * g_FuzzReadObject(bCMemoryStream & a_Stream, bool (*a_pfnKeep)(bCObjectBase const &))
{
    a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
    if (!pObject)
        return nullptr;
    if (!a_pfnKeep(*pObject))
    {
        pObject->ReleaseReference();
        return nullptr;
    }
    return static_cast<T *>(pObject);
}

// The two streams hold the same bytes.
inline bool g_FuzzSameBytes(bCMemoryStream & a_A, bCMemoryStream & a_B)
{
    TSU32 const u32Size = static_cast<TSU32>(a_A.GetSize());
    if (a_B.GetSize() != a_A.GetSize())
        return false;
    a_A.SetPosition(0, bEStreamSeekMode_Begin);
    a_B.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * pA = a_A.GetBuffer(u32Size);
    TSU8 const * pB = a_B.GetBuffer(u32Size);
    return u32Size == 0 || (pA && pB && std::memcmp(pA, pB, u32Size) == 0);
}

// Writes a_pObject and releases it, then reads that form back and writes it,
// and the same once more from the copy: true when both copies read back as
// a kind a_pfnKeep takes and wrote the same bytes.
inline bool g_FuzzCopiesAgree(bCObjectBase * a_pObject, bool (*a_pfnKeep)(bCObjectBase const &))
{
    bCMemoryStream First;
    bCPropertyObjectTypeBase::WriteObject(First, a_pObject);
    a_pObject->ReleaseReference();
    bCMemoryStream Second;
    bCMemoryStream Third;
    for (bCMemoryStream * pOut : {&Second, &Third})
    {
        bCObjectBase * pAgain = g_FuzzReadObject<bCObjectBase>(pOut == &Second ? First : Second, a_pfnKeep);
        if (!pAgain)
            return false;
        bCPropertyObjectTypeBase::WriteObject(*pOut, pAgain);
        pAgain->ReleaseReference();
    }
    return g_FuzzSameBytes(Second, Third);
}

#endif
