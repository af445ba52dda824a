/*
 * Computes two separate families of key hashes for the map templates. The g_GetHashValue forms
 * pick a key's bucket and so fix the walk and stream order, which means a change in their results
 * reorders existing maps. The g_GetLookupHash forms feed the look-up index and funnel into
 * g_GetLookupHashBytes. Both families cut wide strings with UnitsUpToNul, so that keys which
 * compare equal hash alike.
 */
#include "bedrock/container/map/ts_hash.h"

#include <cstring>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/ts_propertyid.h"

TSU32 g_GetTextHashValue(char const * a_pcText, TSI32 a_iLength)
{
    TSU32 u32Hash = 0;
    // Sign extension matters from 0x80 up: a lone byte 0xFF adds -1 and gives 0xFFFFFFFF, not 255.
    // Plain ASCII is unaffected: "ab" gives 97 * 33 + 98 = 3299. Overflow wraps modulo 2^32.
    for (TSI32 i = 0; i < a_iLength; ++i)
        u32Hash = u32Hash * 33u + static_cast<TSU32>(static_cast<TSI32>(static_cast<TSI8>(a_pcText[i])));
    return u32Hash;
}

TSU32 g_GetTextHashValue(TSWChar const * a_pText, TSI32 a_iLength)
{
    TSU32 u32Hash = 0;
    for (TSI32 i = 0; i < a_iLength; ++i)
        u32Hash = u32Hash * 33u + static_cast<TSU32>(static_cast<TSU16>(a_pText[i]));
    return u32Hash;
}

template <> TSU32 g_GetHashValue<char const *>(char const * const & a_pcKey)
{
    TSU32 u32Hash = 0;
    if (a_pcKey)
        for (char const * pc = a_pcKey; *pc; ++pc)
            u32Hash = u32Hash * 33u + static_cast<TSU32>(static_cast<TSI32>(static_cast<TSI8>(*pc)));
    return u32Hash;
}

// Without this form a char * key would take the generic pointer branch and hash its address
// instead of its text.
template <> TSU32 g_GetHashValue<char *>(char * const & a_pcKey)
{
    char const * pcKey = a_pcKey;
    return g_GetHashValue<char const *>(pcKey);
}

// Every byte of the string counts, NUL characters inside it too.
template <> TSU32 g_GetHashValue<bCString>(bCString const & a_strKey)
{
    return g_GetTextHashValue(a_strKey.GetText(), a_strKey.GetLength());
}

namespace
{
    // Wide keys compare up to their first 0 unit: the units a hash covers.
    TSI32 UnitsUpToNul(bCUnicodeString const & a_strKey)
    {
        TSWChar const * pText   = a_strKey.GetText();
        TSI32 const     iLength = a_strKey.GetLength();
        TSI32           iUnits  = 0;
        // The length is tested first, so no unit at or past it is read.
        while (iUnits < iLength && pText[iUnits] != 0)
            ++iUnits;
        return iUnits;
    }
} // namespace

template <> TSU32 g_GetHashValue<bCUnicodeString>(bCUnicodeString const & a_strKey)
{
    return g_GetTextHashValue(a_strKey.GetText(), UnitsUpToNul(a_strKey));
}

template <> TSU32 g_GetHashValue<bCPropertyID>(bCPropertyID const & a_Key)
{
    TSU8 const * pBytes   = a_Key.GetCore().m_arrBytes;
    // Each byte is widened before its shift, since a promoted int could overflow at << 24. Bytes
    // 10 00 00 00 (hex) with count 2 give (16 >> 3) + 2 = 4.
    TSU32 const  u32Word0 = static_cast<TSU32>(pBytes[0]) | static_cast<TSU32>(pBytes[1]) << 8 |
                           static_cast<TSU32>(pBytes[2]) << 16 | static_cast<TSU32>(pBytes[3]) << 24;
    return (u32Word0 >> 3) + a_Key.GetCount();
}

// A multiply-and-rotate hash over 8 bytes at a time (the tail read as one
// padded word), finished by the 64-bit mixer.
TSU32 g_GetLookupHashBytes(void const * a_pBytes, TSU64 a_u64Size)
{
    constexpr TSU64       c_u64Mul1 = 0x9E3779B97F4A7C15ull;
    constexpr TSU64       c_u64Mul2 = 0xBF58476D1CE4E5B9ull;
    unsigned char const * p         = static_cast<unsigned char const *>(a_pBytes);
    // Seeding with the size keeps apart keys that differ only in trailing zero bytes, which the
    // padded tail word alone would not.
    TSU64                 u64H      = a_u64Size * c_u64Mul1;
    while (a_u64Size >= 8)
    {
        TSU64 u64Word;
        std::memcpy(&u64Word, p, 8);
        u64H = (u64H ^ (u64Word * c_u64Mul2)) * c_u64Mul1;
        // Multiplication carries bits only upwards; the rotation brings high bits back down for
        // the next round.
        u64H = (u64H << 29) | (u64H >> 35);
        p += 8;
        a_u64Size -= 8;
    }
    if (a_u64Size)
    {
        TSU64 u64Word = 0;
        std::memcpy(&u64Word, p, a_u64Size);
        u64H = (u64H ^ (u64Word * c_u64Mul2)) * c_u64Mul1;
    }
    return g_MixLookupHash(u64H);
}

template <> TSU32 g_GetLookupHash<bCString>(bCString const & a_strKey)
{
    return g_GetLookupHashBytes(a_strKey.GetText(), static_cast<TSU64>(a_strKey.GetLength()));
}

// Differs from the bCString hash once a NUL lies inside: for "ab\0c" this covers 2 bytes, that one
// 4. One index must use only one of them.
TSU32 g_GetLookupHashUpToNul(bCString const & a_strKey)
{
    return g_GetLookupHashBytes(a_strKey.GetText(), std::strlen(a_strKey.GetText()));
}

template <> TSU32 g_GetLookupHash<bCUnicodeString>(bCUnicodeString const & a_strKey)
{
    return g_GetLookupHashBytes(a_strKey.GetText(), static_cast<TSU64>(UnitsUpToNul(a_strKey)) * sizeof(TSWChar));
}

template <> TSU32 g_GetLookupHash<bCGuid>(bCGuid const & a_Key)
{
    bSGuidData const & Guid = a_Key.GetGuid();
    unsigned char      arrBytes[16];
    std::memcpy(arrBytes, &Guid.m_u32Data1, 4);
    std::memcpy(arrBytes + 4, &Guid.m_u16Data2, 2);
    std::memcpy(arrBytes + 6, &Guid.m_u16Data3, 2);
    std::memcpy(arrBytes + 8, Guid.m_arrData4, 8);
    return g_GetLookupHashBytes(arrBytes, sizeof(arrBytes));
}

template <> TSU32 g_GetLookupHash<bCPropertyID>(bCPropertyID const & a_Key)
{
    // The count is left out because identifiers may compare equal with different counts; bTHashMap
    // compares the bucket separately.
    return g_GetLookupHashBytes(a_Key.GetCore().m_arrBytes, sizeof(a_Key.GetCore().m_arrBytes));
}
