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

// The hash a map's look-up index files a key under. Nothing observable
// depends on it, so unlike g_GetHashValue it covers the whole key: keys that
// share a bucket (every GUID, integers that differ in their low four bits)
// still spread over the index. Keys that compare equal hash alike: strings
// over all their bytes (mixed), wide strings up to their first 0 unit,
// GUIDs and property identifiers over their 16 bytes. Integers, enumerations
// and pointers (which compare as addresses) hash as their value, folded to
// 32 bits: the hash maps' index takes it modulo a prime, which spreads any
// stride and keeps keys that are near each other near in the index too.
// Indexes that need mixed bits pass these through g_MixLookupHash.

// Mixes a 64-bit value into 32 well-spread bits.
inline TSU32 g_MixLookupHash(TSU64 a_u64Value)
{
    a_u64Value ^= a_u64Value >> 33;
    a_u64Value *= 0xFF51AFD7ED558CCDull;
    a_u64Value ^= a_u64Value >> 33;
    a_u64Value *= 0xC4CEB9FE1A85EC53ull;
    a_u64Value ^= a_u64Value >> 33;
    return static_cast<TSU32>(a_u64Value);
}
BEDROCK_EXPORT TSU32 g_GetLookupHashBytes(void const * a_pBytes, TSU64 a_u64Size);

template <typename T> TSU32 g_GetLookupHash(T const & a_Key)
{
    if constexpr (std::is_pointer_v<T>)
    {
        TSU64 const u64Value = reinterpret_cast<std::uintptr_t>(a_Key);
        return static_cast<TSU32>(u64Value ^ (u64Value >> 32));
    }
    else if constexpr (std::is_enum_v<T>)
        return g_GetLookupHash(static_cast<std::underlying_type_t<T>>(a_Key));
    else if constexpr (std::is_integral_v<T>)
    {
        TSU64 const u64Value = static_cast<TSU64>(static_cast<std::make_unsigned_t<T>>(a_Key));
        return static_cast<TSU32>(u64Value ^ (u64Value >> 32));
    }
    else
        return g_MixLookupHash(g_GetHashValue<T>(a_Key));
}
template <> BEDROCK_EXPORT TSU32 g_GetLookupHash<bCString>(bCString const & a_strKey);
template <> BEDROCK_EXPORT TSU32 g_GetLookupHash<bCUnicodeString>(bCUnicodeString const & a_strKey);
template <> BEDROCK_EXPORT TSU32 g_GetLookupHash<bCGuid>(bCGuid const & a_Key);
template <> BEDROCK_EXPORT TSU32 g_GetLookupHash<bCPropertyID>(bCPropertyID const & a_Key);
// The look-up hash of a string's text up to its first NUL character (for
// orders that compare as strcmp does).
BEDROCK_EXPORT TSU32 g_GetLookupHashUpToNul(bCString const & a_strKey);

#endif
