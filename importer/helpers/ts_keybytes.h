#ifndef TS_KEYBYTES_H_INCLUDED
#define TS_KEYBYTES_H_INCLUDED

// The key of a kept result (a weld, a written file): the bytes of
// everything it was made from, appended one value after another. Two keys
// are equal exactly when every value was; a text and an array carry their
// count first, so that no two runs of values read as one another.

#include <cstddef>
#include <string>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"

inline void g_KeyBytes(std::string & a_strKey, void const * a_pData, std::size_t a_uBytes)
{
    a_strKey.append(static_cast<char const *>(a_pData), a_uBytes);
}

template <typename T> void g_KeyValue(std::string & a_strKey, T const & a_Value)
{
    g_KeyBytes(a_strKey, &a_Value, sizeof(a_Value));
}

// A buffer's count, then its values' bytes (the values are plain numbers:
// vectors of floats, indices, colours).
template <typename T> void g_KeyArray(std::string & a_strKey, bTValArray<T> const & a_arrValues)
{
    TSI32 const iCount = a_arrValues.GetCount();
    g_KeyValue(a_strKey, iCount);
    if (iCount > 0)
        g_KeyBytes(a_strKey, a_arrValues.GetArray(), sizeof(T) * static_cast<std::size_t>(iCount));
}

inline void g_KeyText(std::string & a_strKey, bCString const & a_strText)
{
    TSI32 const iLength = a_strText.GetLength();
    g_KeyValue(a_strKey, iLength);
    g_KeyBytes(a_strKey, a_strText.GetText(), static_cast<std::size_t>(iLength));
}

#endif
