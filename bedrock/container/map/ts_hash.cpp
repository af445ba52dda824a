#include "bedrock/container/map/ts_hash.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/ts_propertyid.h"

TSU32 g_GetTextHashValue(char const * a_pcText, TSI32 a_iLength)
{
    TSU32 u32Hash = 0;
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

template <> TSU32 g_GetHashValue<bCUnicodeString>(bCUnicodeString const & a_strKey)
{
    TSWChar const * pText   = a_strKey.GetText();
    TSI32 const     iLength = a_strKey.GetLength();
    TSI32           iUnits  = 0;
    while (iUnits < iLength && pText[iUnits] != 0)
        ++iUnits;
    return g_GetTextHashValue(pText, iUnits);
}

template <> TSU32 g_GetHashValue<bCPropertyID>(bCPropertyID const & a_Key)
{
    TSU8 const * pBytes   = a_Key.GetCore().m_arrBytes;
    TSU32 const  u32Word0 = static_cast<TSU32>(pBytes[0]) | static_cast<TSU32>(pBytes[1]) << 8 |
                           static_cast<TSU32>(pBytes[2]) << 16 | static_cast<TSU32>(pBytes[3]) << 24;
    return (u32Word0 >> 3) + a_Key.GetCount();
}
