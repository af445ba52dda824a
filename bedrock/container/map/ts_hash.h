#ifndef TS_HASH_H_INCLUDED
#define TS_HASH_H_INCLUDED

// The hash of a map key. The bucket a key lands in, and with it the order in
// which maps are walked and streamed, follows from these values, so they
// stay exactly as they are:
//   integers and pointers   the value as an unsigned number, shifted right
//                           by 4 (keys that differ only in the low four
//                           bits share a bucket)
//   8-bit text              0 for no text, else hash = hash * 33 + byte for
//                           each byte taken as a signed 8-bit value
//   wide text               the same over the code units taken as unsigned
//   GUID                    0 for every GUID
//   property identifier     its first GUID word (little-endian) shifted
//                           right by 3, plus its count

#include <cstdint>
#include <type_traits>

#include "bedrock/kernel/ts_types.h"

class bCString;
class bCUnicodeString;
class bCGuid;
class bCPropertyID;

template <typename T> inline constexpr bool bTHashNeedsSpecialization = false;

template <typename T> TSU32 g_GetHashValue(T const & a_Key)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<TSU32>(reinterpret_cast<std::uintptr_t>(a_Key) >> 4);
    else if constexpr (std::is_enum_v<T>)
        return g_GetHashValue(static_cast<std::underlying_type_t<T>>(a_Key));
    else if constexpr (std::is_integral_v<T>)
        return static_cast<TSU32>(static_cast<std::make_unsigned_t<T>>(a_Key) >> 4);
    else
        static_assert(bTHashNeedsSpecialization<T>, "no g_GetHashValue for this key type");
}

// The text hashes over counted bytes or code units.
BEDROCK_EXPORT TSU32 g_GetTextHashValue(char const * a_pcText, TSI32 a_iLength);
BEDROCK_EXPORT TSU32 g_GetTextHashValue(TSWChar const * a_pText, TSI32 a_iLength);

template <> BEDROCK_EXPORT TSU32 g_GetHashValue<bCString>(bCString const & a_strKey);
// Wide keys compare up to their first 0 unit, so the hash stops there too.
template <> BEDROCK_EXPORT TSU32 g_GetHashValue<bCUnicodeString>(bCUnicodeString const & a_strKey);
template <> BEDROCK_EXPORT TSU32 g_GetHashValue<bCPropertyID>(bCPropertyID const & a_Key);
// A zero-terminated text; 0 for null.
template <> BEDROCK_EXPORT TSU32 g_GetHashValue<char const *>(char const * const & a_pcKey);
template <> BEDROCK_EXPORT TSU32 g_GetHashValue<char *>(char * const & a_pcKey);

#endif
