/*
 * Adapts an engine memory stream to the SDK's typed reads and writes. Typed reads fetch their
 * bytes through Take, which records a shortage, and Value turns them into a number; typed writes
 * all end in storeBuffer. Reading and writing move the same position, so a filled stream has to be
 * rewound before it is read.
 */
#include "engine/components/physics/admin/ts_novodexmeshdatastream.h"

#include <cstring>

eCNovodexMeshDataStream::eCNovodexMeshDataStream() : m_bFailed(TSFalse) {}

eCNovodexMeshDataStream::~eCNovodexMeshDataStream() = default;

// The SDK's read methods are const, which is why the fail flag is mutable.
TSU8 const * eCNovodexMeshDataStream::Take(TSU32 a_u32Count) const
{
    TSU8 const * p = m_Stream.GetBuffer(a_u32Count);
    if (!p)
        m_bFailed = TSTrue;
    return p;
}

namespace
{
    // Copying bytes avoids an unaligned read, as a value may start at any offset. A null source
    // leaves the zero.
    template <typename T> T Value(TSU8 const * a_p)
    {
        T v{};
        if (a_p)
            std::memcpy(&v, a_p, sizeof(T));
        return v;
    }
} // namespace

NxU8 eCNovodexMeshDataStream::readByte() const
{
    return Value<NxU8>(Take(1));
}

NxU16 eCNovodexMeshDataStream::readWord() const
{
    return Value<NxU16>(Take(2));
}

NxU32 eCNovodexMeshDataStream::readDword() const
{
    return Value<NxU32>(Take(4));
}

NxF32 eCNovodexMeshDataStream::readFloat() const
{
    return Value<NxF32>(Take(4));
}

NxF64 eCNovodexMeshDataStream::readDouble() const
{
    return Value<NxF64>(Take(8));
}

void eCNovodexMeshDataStream::readBuffer(void * a_pBuffer, NxU32 a_u32Size) const
{
    if (!a_pBuffer)
        return;
    // A short stream still delivers what it has: with 3 bytes left and 5 wanted, the buffer gets 3
    // real bytes and 2 zeros. A readDword with 3 left gives 0 as a whole.
    for (NxU32 i = 0; i < a_u32Size; ++i)
        static_cast<NxU8 *>(a_pBuffer)[i] = readByte();
}

NxStream & eCNovodexMeshDataStream::storeByte(NxU8 a_u8Value)
{
    return storeBuffer(&a_u8Value, 1);
}

NxStream & eCNovodexMeshDataStream::storeWord(NxU16 a_u16Value)
{
    return storeBuffer(&a_u16Value, 2);
}

NxStream & eCNovodexMeshDataStream::storeDword(NxU32 a_u32Value)
{
    return storeBuffer(&a_u32Value, 4);
}

NxStream & eCNovodexMeshDataStream::storeFloat(NxF32 a_fValue)
{
    return storeBuffer(&a_fValue, 4);
}

NxStream & eCNovodexMeshDataStream::storeDouble(NxF64 a_dValue)
{
    return storeBuffer(&a_dValue, 8);
}

NxStream & eCNovodexMeshDataStream::storeBuffer(void const * a_pBuffer, NxU32 a_u32Size)
{
    if (a_pBuffer && a_u32Size)
        m_Stream.Write(a_pBuffer, a_u32Size);
    return *this;
}

NxU32 eCNovodexMeshDataStream::getRemaining() const
{
    TSI64 const i64Left = m_Stream.GetRemainingSize();
    // Clamped rather than cast: 0x100000005 bytes left would otherwise be reported as 5.
    return i64Left <= 0 ? 0 : (i64Left > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<NxU32>(i64Left));
}

eCNovodexMeshDataStream & eCNovodexMeshDataStream::operator=(bCMemoryStream const & a_Source)
{
    m_Stream  = a_Source;
    // A failure belonged to the replaced bytes.
    m_bFailed = TSFalse;
    return *this;
}

void eCNovodexMeshDataStream::Rewind()
{
    m_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    m_bFailed = TSFalse;
}
