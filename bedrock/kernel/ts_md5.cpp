#include "bedrock/kernel/ts_md5.h"

#include <cstring>

#include "bedrock/kernel/ts_codec.h"

namespace
{
    constexpr TSU32 g_arrSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

    constexpr TSU32 g_arrShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

    inline TSU32 RotateLeft(TSU32 a_u32Value, TSU32 a_u32Count)
    {
        return (a_u32Value << a_u32Count) | (a_u32Value >> (32 - a_u32Count));
    }
} // namespace

bCMd5::bCMd5() : m_arrLength{0, 0}, m_arrState{0, 0, 0, 0}, m_arrBuffer{}, m_bReady(TSFalse) {}

bCMd5::~bCMd5()
{
    m_bReady = TSFalse;
}

TSBool bCMd5::Create()
{
    m_arrLength[0] = 0;
    m_arrLength[1] = 0;
    m_arrState[0]  = 0x67452301;
    m_arrState[1]  = 0xefcdab89;
    m_arrState[2]  = 0x98badcfe;
    m_arrState[3]  = 0x10325476;
    m_bReady       = TSTrue;
    return TSTrue;
}

void bCMd5::Append(void const * a_pData, TSU32 a_u32Size)
{
    if (!m_bReady || !a_pData || a_u32Size == 0)
        return;
    TSU8 const * pData    = static_cast<TSU8 const *>(a_pData);
    TSU32        u32Index = (m_arrLength[0] >> 3) & 63;
    TSU64 const  u64Bits =
        ((static_cast<TSU64>(m_arrLength[1]) << 32) | m_arrLength[0]) + (static_cast<TSU64>(a_u32Size) << 3);
    m_arrLength[0] = static_cast<TSU32>(u64Bits);
    m_arrLength[1] = static_cast<TSU32>(u64Bits >> 32);

    TSU32 const u32Free = 64 - u32Index;
    TSU32       u32Done = 0;
    if (a_u32Size >= u32Free)
    {
        std::memcpy(m_arrBuffer + u32Index, pData, u32Free);
        Process(m_arrBuffer);
        for (u32Done = u32Free; u32Done + 64 <= a_u32Size; u32Done += 64)
            Process(pData + u32Done);
        u32Index = 0;
    }
    std::memcpy(m_arrBuffer + u32Index, pData + u32Done, a_u32Size - u32Done);
}

void bCMd5::Finish()
{
    if (!m_bReady)
        return;
    TSU8 arrLength[8];
    for (TSI32 i = 0; i < 4; ++i)
    {
        arrLength[i]     = static_cast<TSU8>(m_arrLength[0] >> (8 * i));
        arrLength[i + 4] = static_cast<TSU8>(m_arrLength[1] >> (8 * i));
    }
    static TSU8 const arrPadding[64] = {0x80};
    TSU32 const       u32Index       = (m_arrLength[0] >> 3) & 63;
    TSU32 const       u32PadLength   = u32Index < 56 ? 56 - u32Index : 120 - u32Index;
    Append(arrPadding, u32PadLength);
    Append(arrLength, 8);
    m_bReady = TSFalse;
}

void bCMd5::Finish(bCPropertyID::bSCore & a_Core)
{
    Finish();
    GetDigest8(a_Core);
}

void bCMd5::GetDigest8(bCPropertyID::bSCore & a_Core) const
{
    for (TSI32 i = 0; i < 16; ++i)
        a_Core.m_arrBytes[i] = static_cast<TSU8>(m_arrState[i / 4] >> (8 * (i % 4)));
}

void bCMd5::GetDigest32(bCPropertyID::bSCore & a_Core) const
{
    std::memcpy(a_Core.m_arrBytes, m_arrState, sizeof(m_arrState));
}

void bCMd5::GetDigest16(bCPropertyID::bSCore & a_Core) const
{
    bCPropertyID::bSCore Digest;
    GetDigest8(Digest);
    for (TSI32 i = 0; i < 8; ++i)
        a_Core.m_arrBytes[i] = Digest.m_arrBytes[2 * i];
}

void bCMd5::Destroy()
{
    m_bReady = TSFalse;
}

void bCMd5::Invalidate()
{
    m_bReady = TSFalse;
}

void bCMd5::Process(TSU8 const * a_pBlock)
{
    TSU32 arrWords[16];
    for (TSI32 i = 0; i < 16; ++i)
        arrWords[i] = g_GetU32LE(a_pBlock + 4 * i);
    TSU32 a = m_arrState[0], b = m_arrState[1], c = m_arrState[2], d = m_arrState[3];
    for (TSU32 i = 0; i < 64; ++i)
    {
        TSU32 f, g;
        if (i < 16)
        {
            f = (b & c) | (~b & d);
            g = i;
        }
        else if (i < 32)
        {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        }
        else if (i < 48)
        {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        }
        else
        {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        TSU32 const u32Temp = d;
        d                   = c;
        c                   = b;
        b                   = b + RotateLeft(a + f + g_arrSine[i] + arrWords[g], g_arrShift[i]);
        a                   = u32Temp;
    }
    m_arrState[0] += a;
    m_arrState[1] += b;
    m_arrState[2] += c;
    m_arrState[3] += d;
}
