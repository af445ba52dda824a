#include "bedrock/container/map/ts_hash.h"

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

template <>
TSU32 g_GetHashValue<char const *>(char const * const & a_pcKey)
{
    TSU32 u32Hash = 0;
    if (a_pcKey)
        for (char const * pc = a_pcKey; *pc; ++pc)
            u32Hash = u32Hash * 33u + static_cast<TSU32>(static_cast<TSI32>(static_cast<TSI8>(*pc)));
    return u32Hash;
}

template <>
TSU32 g_GetHashValue<char *>(char * const & a_pcKey)
{
    char const * pcKey = a_pcKey;
    return g_GetHashValue<char const *>(pcKey);
}
