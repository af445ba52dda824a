#include "winframe/ts_streamadapter.h"

#include <algorithm>

#include "winframe/ts_fxmemory.h"
#include "winframe/ts_iostream.h"
#include "winframe/ts_virtualfile.h"

namespace
{
    // The length of a seekable stream, its position left where it was; -1
    // when it cannot seek.
    TSI64 LengthOf(CFXIOStream & a_Stream)
    {
        TSI64 i64Position = 0;
        TSI64 i64Length   = 0;
        if (!a_Stream.GetPosition(i64Position) || !a_Stream.SetPosition(0, ERKFileSeek_End))
            return -1;
        bool const bLength = a_Stream.GetPosition(i64Length);
        if (!a_Stream.SetPosition(i64Position, ERKFileSeek_Begin) || !bLength)
            return -1;
        return i64Length;
    }
} // namespace

CFXStreamAdapter::CFXStreamAdapter(CFXIOStream & a_Stream) : m_pOwned(nullptr), m_pStream(&a_Stream), m_i64Length(-1)
{
    m_i64Length = LengthOf(a_Stream);
    if (a_Stream.IsFailed())
        SetFailed();
}

CFXStreamAdapter::CFXStreamAdapter(IRKFileStream2 * a_pStream)
    : m_pOwned(g_FXNew<CFXVirtualFileStream>(a_pStream)), m_pStream(m_pOwned), m_i64Length(-1)
{
    if (a_pStream)
        m_i64Length = LengthOf(*m_pOwned);
}

CFXStreamAdapter::~CFXStreamAdapter()
{
    PassOnFailure();
    g_FXDelete(m_pOwned);
}

void CFXStreamAdapter::PassOnFailure()
{
    if (IsFailed())
        m_pStream->SetFailed();
    else if (m_pStream->IsFailed())
        SetFailed();
}

TSU32 CFXStreamAdapter::Read(void * a_pDestination, TSU32 a_u32Count)
{
    TSU32 const u32Read = a_u32Count ? m_pStream->Read(a_pDestination, a_u32Count) : 0;
    PassOnFailure();
    return u32Read;
}

TSU32 CFXStreamAdapter::Write(void const * a_pSource, TSU32 a_u32Count)
{
    TSU32 const u32Written = a_u32Count ? m_pStream->Write(a_pSource, a_u32Count) : 0;
    if (u32Written < a_u32Count)
        SetWriteFailed();
    TSI64 i64Position = 0;
    if (u32Written && m_i64Length >= 0 && m_pStream->GetPosition(i64Position))
        m_i64Length = std::max(m_i64Length, i64Position);
    return u32Written;
}

TSI64 CFXStreamAdapter::GetRemainingSize() const
{
    TSI64 i64Position = 0;
    if (m_i64Length < 0 || !m_pStream->GetPosition(i64Position))
        return -1;
    return std::max<TSI64>(0, m_i64Length - i64Position);
}

TSI64 CFXStreamAdapter::GetPosition() const
{
    TSI64 i64Position = 0;
    return m_pStream->GetPosition(i64Position) ? i64Position : -1;
}

TSBool CFXStreamAdapter::Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode)
{
    ERKFileSeek enuOrigin = ERKFileSeek_Begin;
    switch (a_enuMode)
    {
    case bEStreamSeekMode_Begin:
        enuOrigin = ERKFileSeek_Begin;
        break;
    case bEStreamSeekMode_Current:
        enuOrigin = ERKFileSeek_Current;
        break;
    case bEStreamSeekMode_End:
        enuOrigin = ERKFileSeek_End;
        break;
    default:
        return TSFalse;
    }
    return m_pStream->SetPosition(a_i64Offset, enuOrigin);
}
