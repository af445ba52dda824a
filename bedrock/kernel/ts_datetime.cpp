/*
 * Converts the 64-bit time count to and from a file-time word pair, display texts and the stream
 * form. The text getters work alike: a helper fills a zeroed stack buffer and returns a length,
 * which decides between clearing the target and copying the text. Cutting to two-second steps
 * happens only on the way in from a word pair.
 */
#include "bedrock/kernel/ts_datetime.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // The text helpers write into buffers of this many characters.
    constexpr TSI32 s_iTextBuffer = 256;

    // The helpers return the characters written with the terminator, or 0.
    void AssignText(bCString & a_strTarget, char const * a_pcBuffer, TSI32 a_iWritten)
    {
        // The length includes the terminator, so 1 is an empty text and 0 a failure; both clear
        // the target. A ten-character date comes back as 11, and 10 characters are copied.
        if (a_iWritten <= 1)
            a_strTarget.Clear();
        else
            a_strTarget = bCString(a_pcBuffer, a_iWritten - 1);
    }
} // namespace

void bCDateTime::SetDateTime(tagUI_FILETIME const & a_FileTime)
{
    TSU64 const u64Count =
        (static_cast<TSU64>(a_FileTime.m_u32HighDateTime) << 32) | static_cast<TSU64>(a_FileTime.m_u32LowDateTime);
    // Drops the remainder, rounding down: 50,000,000 leaves 10,000,000 over and is stored as
    // 40,000,000.
    m_u64DateTime = u64Count - u64Count % CompareStep;
}

bCDateTime::operator tagUI_FILETIME() const
{
    // The first cast keeps the low 32 bits, the shift brings down the high ones. Nothing is
    // rounded here, but a count set directly may shrink when the pair is read back through
    // SetDateTime.
    return tagUI_FILETIME{static_cast<TSU32>(m_u64DateTime), static_cast<TSU32>(m_u64DateTime >> 32)};
}

void bCDateTime::Update()
{
    g_GetSystemTime(m_u64DateTime);
}

void bCDateTime::GetDateString(bCString & a_strDate) const
{
    char arrBuffer[s_iTextBuffer] = {};
    AssignText(a_strDate, arrBuffer, g_DateToChar(m_u64DateTime, arrBuffer));
}

void bCDateTime::GetDateStringW(bCUnicodeString & a_strDate) const
{
    TSWChar     arrBuffer[s_iTextBuffer] = {};
    // Same length rule as AssignText, which takes only narrow buffers.
    TSI32 const iWritten                 = g_DateToCharW(m_u64DateTime, arrBuffer);
    if (iWritten <= 1)
        a_strDate.Clear();
    else
        a_strDate = bCUnicodeString(arrBuffer, iWritten - 1);
}

void bCDateTime::GetShortDateString(bCString & a_strDate) const
{
    char arrBuffer[s_iTextBuffer] = {};
    AssignText(a_strDate, arrBuffer, g_GetShortDateChar(m_u64DateTime, arrBuffer));
}

void bCDateTime::GetTimeString(bCString & a_strTime) const
{
    char arrBuffer[s_iTextBuffer] = {};
    AssignText(a_strTime, arrBuffer, g_TimeToChar(m_u64DateTime, arrBuffer));
}

// ---------------------------------------------------------------------------
// Stream form

TSU32 bCOStream::Write(bCDateTime const & a_Value)
{
    return Write(a_Value.GetDateTime());
}

TSU32 bCIStream::Read(bCDateTime & a_Value)
{
    // A short read keeps the old bytes beyond those that arrived, as every
    // number does, and fails the stream.
    return Read(a_Value.AccessDateTime());
}
