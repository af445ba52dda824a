/*
 * Passes the physics SDK's typed reads and writes on to engine streams as raw bytes in memory
 * order. The typed methods all go through readBuffer or storeBuffer, so the handling of absent
 * streams and short reads sits there. Nothing here clears m_bFailed, so one HasFailed check after
 * a run of reads covers them all.
 */
#include "engine/components/resource/ts_nxresourcestream.h"

#include <cstring>

#include "bedrock/kernel/ts_stream.h"

eCNxResourceStream::eCNxResourceStream(bCIStream * a_pIn, bCOStream * a_pOut)
    : m_pIn(a_pIn), m_pOut(a_pOut), m_bFailed(false)
{
}

eCNxResourceStream::~eCNxResourceStream() = default;

void eCNxResourceStream::readBuffer(void * a_pBuffer, NxU32 a_u32Size) const
{
    if (!a_pBuffer || !a_u32Size)
        return;
    TSU32 const u32Read = m_pIn ? m_pIn->Read(a_pBuffer, a_u32Size) : 0;
    if (u32Read < a_u32Size)
    {
        // The bytes that did arrive stay: with 4 asked for and 3 read, only the last becomes 0.
        std::memset(static_cast<char *>(a_pBuffer) + u32Read, 0, a_u32Size - u32Read);
        m_bFailed = true;
    }
}

NxU8 eCNxResourceStream::readByte() const
{
    NxU8 v = 0;
    readBuffer(&v, 1);
    return v;
}

NxU16 eCNxResourceStream::readWord() const
{
    NxU16 v = 0;
    readBuffer(&v, 2);
    return v;
}

NxU32 eCNxResourceStream::readDword() const
{
    NxU32 v = 0;
    readBuffer(&v, 4);
    return v;
}

NxF32 eCNxResourceStream::readFloat() const
{
    NxF32 v = 0;
    readBuffer(&v, 4);
    return v;
}

NxF64 eCNxResourceStream::readDouble() const
{
    NxF64 v = 0;
    readBuffer(&v, 8);
    return v;
}

NxStream & eCNxResourceStream::storeBuffer(void const * a_pBuffer, NxU32 a_u32Size)
{
    if (m_pOut && a_pBuffer && a_u32Size)
        m_pOut->Write(a_pBuffer, a_u32Size);
    return *this;
}

NxStream & eCNxResourceStream::storeByte(NxU8 a_u8Value)
{
    return storeBuffer(&a_u8Value, 1);
}

NxStream & eCNxResourceStream::storeWord(NxU16 a_u16Value)
{
    return storeBuffer(&a_u16Value, 2);
}

NxStream & eCNxResourceStream::storeDword(NxU32 a_u32Value)
{
    return storeBuffer(&a_u32Value, 4);
}

NxStream & eCNxResourceStream::storeFloat(NxF32 a_fValue)
{
    return storeBuffer(&a_fValue, 4);
}

NxStream & eCNxResourceStream::storeDouble(NxF64 a_dValue)
{
    return storeBuffer(&a_dValue, 8);
}

NxU32 eCNxResourceStream::getRemaining() const
{
    if (!m_pIn)
        return 0;
    TSI64 const i64Left = m_pIn->GetRemainingSize();
    // The count is clamped, not cut: 0x100000005 bytes left are reported as 0xFFFFFFFF, where a
    // plain cast would give 5.
    return i64Left <= 0 ? 0 : (i64Left > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<NxU32>(i64Left));
}
