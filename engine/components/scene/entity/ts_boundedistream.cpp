/*
 * Limits reads on another stream to a fixed number of bytes and afterwards brings that stream to
 * the end of those bytes. Raw reads are clamped by count, while string reads are measured on the
 * stream below before and after. Both advance the same consumed count, from which Finish knows how
 * much to skip when it cannot seek.
 */
#include "engine/components/scene/entity/ts_boundedistream.h"

#include "bedrock/propertysystem/types/ts_propertytype.h"

eCBoundedIStream::eCBoundedIStream(bCIStream & a_Stream, TSU32 a_u32Size)
    : m_Stream(a_Stream), m_pSeekable(a_Stream.AsSeekable()), m_i64Start(-1), m_u32Size(a_u32Size), m_u32Consumed(0),
      m_bOverrun(TSFalse), m_bWasFailed(a_Stream.IsFailed())
{
    if (m_pSeekable)
        m_i64Start = m_pSeekable->GetPosition();
    // A negative start leaves no position to seek from, so the window falls back to remaining
    // sizes and skipping.
    if (m_i64Start < 0)
        m_pSeekable = nullptr;
}

eCBoundedIStream::~eCBoundedIStream() = default;

TSI64 eCBoundedIStream::Measure() const
{
    if (m_pSeekable)
        return m_pSeekable->GetPosition();
    return m_Stream.GetRemainingSize();
}

TSU32 eCBoundedIStream::Read(void * a_pDestination, TSU32 a_u32Count)
{
    TSU32 const u32Left  = m_u32Size - m_u32Consumed;
    TSU32 const u32Asked = a_u32Count < u32Left ? a_u32Count : u32Left;
    if (u32Asked == 0)
        return 0;
    TSU32 const u32Read = m_Stream.Read(a_pDestination, u32Asked);
    m_u32Consumed += u32Read;
    return u32Read;
}

TSU32 eCBoundedIStream::Read(bCString & a_strValue)
{
    TSI64 const i64Before = Measure();
    if (i64Before < 0)
        return bCIStream::Read(a_strValue); // the plain form, through the window
    if (m_u32Consumed >= m_u32Size)
    {
        SetFailed();
        return 0;
    }
    TSU32 const u32Read  = m_Stream.Read(a_strValue);
    TSI64 const i64After = Measure();
    // A position grows while a remaining size shrinks, so the difference is turned round: position
    // 10 to 18 and remaining 50 to 42 both give 8 bytes taken.
    TSI64 const i64Taken = m_pSeekable ? i64After - i64Before : i64Before - i64After;
    if (m_Stream.IsFailed() || i64Taken < 0 || i64Taken > static_cast<TSI64>(m_u32Size - m_u32Consumed))
    {
        m_bOverrun    = i64Taken > static_cast<TSI64>(m_u32Size - m_u32Consumed);
        m_u32Consumed = m_bOverrun ? m_u32Size : m_u32Consumed;
        SetFailed();
        return u32Read;
    }
    m_u32Consumed += static_cast<TSU32>(i64Taken);
    return u32Read;
}

TSI64 eCBoundedIStream::GetRemainingSize() const
{
    TSI64 const i64Left  = static_cast<TSI64>(m_u32Size - m_u32Consumed);
    TSI64 const i64Below = m_Stream.GetRemainingSize();
    // A negative size from below means unknown; the window's own limit is the answer then.
    return i64Below >= 0 && i64Below < i64Left ? i64Below : i64Left;
}

TSBool eCBoundedIStream::Finish()
{
    TSBool bAtEnd = TSFalse;
    if (m_pSeekable)
        bAtEnd = m_pSeekable->Seek(m_i64Start + m_u32Size, bEStreamSeekMode_Begin);
    else if (!m_bOverrun)
    {
        TSU32 const u32Left = m_u32Size - m_u32Consumed;
        bAtEnd              = u32Left == 0 || bCPropertyValueReadFrame::SkipBytes(m_Stream, u32Left);
    }
    m_u32Consumed = m_u32Size;
    // A failure that the stream already had before the window stays set.
    if (bAtEnd && !m_bWasFailed)
        m_Stream.ClearFailed();
    if (!bAtEnd)
        m_Stream.SetFailed();
    return bAtEnd;
}
