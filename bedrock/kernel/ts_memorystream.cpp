#include "bedrock/kernel/ts_memorystream.h"

#include <cstring>

#include "bedrock/kernel/ts_basemem.h"

namespace
{
    // A stream never reaches 2^31 bytes: positions and sizes stay in 32 bits
    // for everything that indexes the block.
    constexpr TSI64 s_i64SizeLimit = TSI64(1) << 31;

    // The smallest block a growing stream allocates.
    constexpr TSI64 s_i64MinCapacity = 64;

    // Most transfers are single values of 1 to 8 bytes: copies of a constant
    // size become plain moves instead of a library call.
    inline void CopyBytes(void * a_pTarget, void const * a_pSource, TSU32 a_u32Count)
    {
        switch (a_u32Count)
        {
        case 1:
            std::memcpy(a_pTarget, a_pSource, 1);
            break;
        case 2:
            std::memcpy(a_pTarget, a_pSource, 2);
            break;
        case 4:
            std::memcpy(a_pTarget, a_pSource, 4);
            break;
        case 8:
            std::memcpy(a_pTarget, a_pSource, 8);
            break;
        default:
            std::memcpy(a_pTarget, a_pSource, a_u32Count);
            break;
        }
    }

    inline TSU8 RotateLeft(TSU8 a_u8Byte, TSU32 a_u32Bits)
    {
        return static_cast<TSU8>((a_u8Byte << a_u32Bits) | (a_u8Byte >> ((8 - a_u32Bits) & 7)));
    }

    inline TSU8 RotateRight(TSU8 a_u8Byte, TSU32 a_u32Bits)
    {
        return static_cast<TSU8>((a_u8Byte >> a_u32Bits) | (a_u8Byte << ((8 - a_u32Bits) & 7)));
    }
} // namespace

bCMemoryStream::bCMemoryStream()
    : m_pData(nullptr), m_iSize(0), m_iCapacity(0), m_i64Position(0), m_enuWindow(EWindow_None)
{
}

bCMemoryStream::bCMemoryStream(bCMemoryStream const & a_Source)
    : bCIOStream(a_Source), m_pData(nullptr), m_iSize(0), m_iCapacity(0), m_i64Position(0), m_enuWindow(EWindow_None)
{
    a_Source.Sync();
    if (a_Source.m_iSize > 0 && Reserve(a_Source.m_iSize))
    {
        std::memcpy(m_pData, a_Source.m_pData, static_cast<size_t>(a_Source.m_iSize));
        m_iSize       = a_Source.m_iSize;
        m_i64Position = a_Source.m_i64Position;
    }
}

bCMemoryStream & bCMemoryStream::operator=(bCMemoryStream const & a_Source)
{
    a_Source.Sync();
    if (this == &a_Source)
        return *this;
    bCIOStream::operator=(a_Source);
    Clear(); // closes the window: the block is another one
    if (a_Source.m_iSize > 0 && Reserve(a_Source.m_iSize))
    {
        std::memcpy(m_pData, a_Source.m_pData, static_cast<size_t>(a_Source.m_iSize));
        m_iSize       = a_Source.m_iSize;
        m_i64Position = a_Source.m_i64Position;
    }
    return *this;
}

bCMemoryStream::~bCMemoryStream()
{
    Clear();
}

void bCMemoryStream::OpenWindow(EWindow a_enuWindow) const
{
    bCMemoryStream * pThis = const_cast<bCMemoryStream *>(this);
    pThis->SetReadWindow(nullptr, nullptr);
    pThis->SetWriteWindow(nullptr, nullptr);
    m_enuWindow = EWindow_None;
    if (!m_pData || a_enuWindow == EWindow_None)
        return;
    m_enuWindow   = a_enuWindow;
    char * pcData = reinterpret_cast<char *>(m_pData);
    if (a_enuWindow == EWindow_Read)
        pThis->SetReadWindow(pcData + m_i64Position, pcData + m_iSize);
    else
        pThis->SetWriteWindow(pcData, pcData + m_i64Position, pcData + m_iCapacity); // the block from position 0
}

void bCMemoryStream::Clear()
{
    OpenWindow(EWindow_None);
    if (m_pData)
        bCMemoryAdmin::GetInstance().Free(m_pData);
    m_pData       = nullptr;
    m_iSize       = 0;
    m_iCapacity   = 0;
    m_i64Position = 0;
}

void bCMemoryStream::Destroy()
{
    Clear();
}

void bCMemoryStream::Invalidate()
{
    Sync();
    m_i64Position = 0;
    OpenWindow(m_enuWindow);
}

// Makes the block hold at least a_i64Size bytes. The capacity grows by half
// of itself at least, which keeps a long run of small writes linear.
TSBool bCMemoryStream::Reserve(TSI64 a_i64Size)
{
    if (a_i64Size <= m_iCapacity)
        return TSTrue;
    if (a_i64Size >= s_i64SizeLimit)
        return TSFalse;
    TSI64 i64Capacity = m_iCapacity + m_iCapacity / 2;
    if (i64Capacity < s_i64MinCapacity)
        i64Capacity = s_i64MinCapacity;
    if (i64Capacity < a_i64Size)
        i64Capacity = a_i64Size;
    if (i64Capacity >= s_i64SizeLimit)
        i64Capacity = s_i64SizeLimit - 1;
    void * pBlock = bCMemoryAdmin::GetInstance().Realloc(m_pData, static_cast<TSU32>(i64Capacity), "bCMemoryStream",
                                                         "bCMemoryStream::Reserve", __FILE__, __LINE__);
    if (!pBlock)
        return TSFalse;
    m_pData     = static_cast<TSU8 *>(pBlock);
    m_iCapacity = static_cast<TSI32>(i64Capacity);
    return TSTrue;
}

TSI64 bCMemoryStream::GetSize() const
{
    Sync();
    return m_iSize;
}

TSI64 bCMemoryStream::GetPosition() const
{
    Sync();
    return m_i64Position;
}

TSBool bCMemoryStream::GetPosition(TSI64 & a_i64Position) const
{
    Sync();
    a_i64Position = m_i64Position;
    return TSTrue;
}

TSI64 bCMemoryStream::GetRemainingSize() const
{
    Sync();
    return m_iSize - m_i64Position;
}

TSBool bCMemoryStream::SetPosition(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode)
{
    Sync();
    // The offsets are checked before they are added, so that no sum overflows.
    TSI64 i64Target = m_i64Position;
    switch (a_enuMode)
    {
    case bEStreamSeekMode_Begin:
        i64Target = a_i64Offset;
        break;
    case bEStreamSeekMode_Current:
        if (a_i64Offset < -s_i64SizeLimit || a_i64Offset > s_i64SizeLimit)
            return TSFalse;
        i64Target = m_i64Position + a_i64Offset;
        break;
    case bEStreamSeekMode_End:
        if (a_i64Offset < -s_i64SizeLimit || a_i64Offset > s_i64SizeLimit)
            return TSFalse;
        i64Target = m_iSize - a_i64Offset;
        break;
    default:
        break;
    }
    if (i64Target < 0 || i64Target > m_iSize)
        return TSFalse;
    m_i64Position = i64Target;
    // A stream that seeks is mostly written (a size patched behind its
    // data); the first raw read opens the read window instead.
    OpenWindow(m_enuWindow == EWindow_Read ? EWindow_Read : EWindow_Write);
    return TSTrue;
}

TSBool bCMemoryStream::Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode)
{
    return SetPosition(a_i64Offset, a_enuMode);
}

TSU32 bCMemoryStream::Read(void * a_pDestination, TSU32 a_u32Count)
{
    Sync();
    TSI64 i64Left = m_iSize - m_i64Position;
    TSU32 u32Copy = a_u32Count < i64Left ? a_u32Count : static_cast<TSU32>(i64Left);
    if (u32Copy != 0)
    {
        CopyBytes(a_pDestination, m_pData + m_i64Position, u32Copy);
        m_i64Position += u32Copy;
    }
    OpenWindow(EWindow_Read);
    return u32Copy;
}

TSU8 * bCMemoryStream::AccessBuffer(TSU32 a_u32Count)
{
    Sync();
    TSI64 i64End = m_i64Position + a_u32Count;
    if (i64End > m_iSize)
    {
        if (i64End >= s_i64SizeLimit || !Reserve(i64End))
        {
            OpenWindow(m_enuWindow);
            return nullptr;
        }
        m_iSize = static_cast<TSI32>(i64End);
    }
    if (!m_pData)
        return nullptr; // nothing reserved on an empty stream: no address to give
    TSU8 * pResult = m_pData + m_i64Position;
    m_i64Position  = i64End;
    OpenWindow(EWindow_Write);
    return pResult;
}

TSU32 bCMemoryStream::Write(void const * a_pSource, TSU32 a_u32Count)
{
    Sync();
    if (a_u32Count == 0)
    {
        OpenWindow(EWindow_Write);
        return 0;
    }
    // The common case first: the bytes fit the block as it is.
    TSI64 i64End = m_i64Position + a_u32Count;
    if (i64End <= m_iCapacity)
    {
        CopyBytes(m_pData + m_i64Position, a_pSource, a_u32Count);
        m_i64Position = i64End;
        if (i64End > m_iSize)
            m_iSize = static_cast<TSI32>(i64End);
        OpenWindow(EWindow_Write);
        return a_u32Count;
    }
    TSU8 * pTarget = AccessBuffer(a_u32Count); // opens the write window
    if (!pTarget)
        return 0;
    std::memcpy(pTarget, a_pSource, a_u32Count);
    return a_u32Count;
}

TSU8 const * bCMemoryStream::GetBuffer(TSU32 a_u32Count) const
{
    Sync();
    if (m_i64Position + a_u32Count > m_iSize || !m_pData)
        return nullptr;
    TSU8 const * pResult = m_pData + m_i64Position;
    m_i64Position += a_u32Count;
    OpenWindow(EWindow_Read);
    return pResult;
}

void bCMemoryStream::SetCount(TSU32 a_u32Count)
{
    Sync();
    TSI64 i64Count = a_u32Count;
    if (i64Count > m_iSize)
    {
        if (!Reserve(i64Count))
        {
            OpenWindow(m_enuWindow);
            return;
        }
        std::memset(m_pData + m_iSize, 0, static_cast<size_t>(i64Count - m_iSize));
    }
    m_iSize = static_cast<TSI32>(i64Count);
    if (m_i64Position > m_iSize)
        m_i64Position = m_iSize;
    OpenWindow(m_enuWindow);
}

TSBool bCMemoryStream::Encrypt()
{
    Sync();
    return Encrypt(m_pData, static_cast<TSU32>(m_iSize));
}

TSBool bCMemoryStream::Decrypt()
{
    Sync();
    return Decrypt(m_pData, static_cast<TSU32>(m_iSize));
}

TSBool bCMemoryStream::Encrypt(void * a_pBuffer, TSU32 a_u32Count)
{
    TSU8 * pBytes = static_cast<TSU8 *>(a_pBuffer);
    for (TSU32 i = 1; i <= a_u32Count; ++i)
    {
        TSU8  k       = static_cast<TSU8>(i & 0xFF);
        TSU32 r       = i & 7;
        TSU8  b       = static_cast<TSU8>(pBytes[i - 1] ^ k);
        b             = RotateLeft(b, r);
        pBytes[i - 1] = static_cast<TSU8>(b + k);
    }
    return TSTrue;
}

TSBool bCMemoryStream::Decrypt(void * a_pBuffer, TSU32 a_u32Count)
{
    TSU8 * pBytes = static_cast<TSU8 *>(a_pBuffer);
    for (TSU32 i = 1; i <= a_u32Count; ++i)
    {
        TSU8  k       = static_cast<TSU8>(i & 0xFF);
        TSU32 r       = i & 7;
        TSU8  b       = static_cast<TSU8>(pBytes[i - 1] - k);
        b             = RotateRight(b, r);
        pBytes[i - 1] = static_cast<TSU8>(b ^ k);
    }
    return TSTrue;
}
