/*
 * Supplies the string forms, text lines and default virtual answers of the stream bases, plus the
 * process-wide sink for write faults. The string forms go through ReadNumber and WriteNumber,
 * which use an open window or else call the derived stream's raw transfer, and which set the
 * sticky flag on a short count. ReadLine works differently: it calls the raw transfer directly and
 * decides about the flag itself. A string read takes its length prefix first and then that many
 * bytes, so an error in one length puts every later read out of step.
 */
#include "bedrock/kernel/ts_stream.h"

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"

// Numbers go to the stream in the host's own byte order, which is the stream
// order on every target this system is built for.
static_assert(std::endian::native == std::endian::little, "the stream forms are little-endian");

namespace
{
    void DefaultStreamFaultSink(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine)
    {
        std::fprintf(stderr, "Fault: %s (%s, %d)\n", a_pcMessage ? a_pcMessage : "", a_pcFile ? a_pcFile : "",
                     static_cast<int>(a_iLine));
    }

    // Atomic, so a sink can be swapped while another thread reports. It is never null: it starts
    // with the default, and the setter replaces null by it.
    std::atomic<bFStreamFaultSink> s_StreamFaultSink{&DefaultStreamFaultSink};

    // The longest text whose length fits the 16-bit prefix.
    constexpr TSI32 s_iMaxStreamedLength = 0xFFFF;

    // Pieces in which a text line is collected.
    constexpr TSI32 s_iLinePiece = 1023;
} // namespace

bFStreamFaultSink g_SetStreamFaultSink(bFStreamFaultSink a_Sink)
{
    // One exchange both installs the new sink and yields the old one, so a caller can put the
    // previous sink back later.
    return s_StreamFaultSink.exchange(a_Sink ? a_Sink : &DefaultStreamFaultSink);
}

void g_ReportStreamFault(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine)
{
    s_StreamFaultSink.load()(a_pcMessage, a_pcFile, a_iLine);
}

// ---------------------------------------------------------------------------
// bCIStream

bCIStream::bCIStream() : m_u16StreamVersion(0), m_bFailed(TSFalse) {}

// The window pointers are left out of the list and so start null; copied ones would point into a
// block that the source stream manages.
bCIStream::bCIStream(bCIStream const & a_Source)
    : m_u16StreamVersion(a_Source.m_u16StreamVersion), m_bFailed(a_Source.m_bFailed)
{
}

bCIStream & bCIStream::operator=(bCIStream const & a_Source)
{
    m_u16StreamVersion = a_Source.m_u16StreamVersion;
    m_bFailed          = a_Source.m_bFailed;
    return *this;
}

bCIStream::~bCIStream() = default;

TSU32 bCIStream::Read(void *, TSU32)
{
    return 0;
}

TSI64 bCIStream::GetRemainingSize() const
{
    // Distinct from 0, which would say that the data has ended.
    return -1;
}

bCIOStream * bCIStream::AsSeekable()
{
    return nullptr;
}

bTObjArray<bCString> const * bCIStream::GetStringTable(TSU32 & a_u32TableSerial) const
{
    a_u32TableSerial = 0;
    return nullptr;
}

bCString const & bCIStream::ReadStringRef(bCString & a_strBuffer)
{
    // Virtual call: a derived stream's own string form is used here too. The result is the
    // caller's buffer and lives only as long as that does.
    Read(a_strBuffer);
    return a_strBuffer;
}

TSU32 bCIStream::Read(bCString & a_strValue)
{
    TSU16 u16Length = 0;
    TSU32 u32Prefix = ReadNumber(&u16Length, 2);
    if (u32Prefix < 2)
    {
        SetFailed();
        a_strValue.Clear();
        return u32Prefix;
    }
    if (u16Length == 0)
    {
        a_strValue.Clear();
        return u32Prefix;
    }
    char * pcBuffer = a_strValue.GetBuffer(u16Length);
    if (!pcBuffer)
    {
        // The prefix is consumed but the text is not, so the stream now stands at the start of the
        // text.
        SetFailed();
        return u32Prefix;
    }
    // With a prefix of 5 and only 3 bytes left, ReadNumber sets the flag, the string gets 3
    // characters and the result is 2 + 3 = 5.
    TSU32 u32Text = ReadNumber(pcBuffer, u16Length);
    // The string holds exactly what arrived.
    a_strValue.ReleaseBuffer(static_cast<TSI32>(u32Text));
    return u32Prefix + u32Text;
}

TSU32 bCIStream::Read(bCUnicodeString & a_strValue)
{
    TSU16 u16Bytes  = 0;
    TSU32 u32Prefix = ReadNumber(&u16Bytes, 2);
    if (u32Prefix < 2)
    {
        SetFailed();
        a_strValue.Clear();
        return u32Prefix;
    }
    if (u16Bytes == 0)
    {
        a_strValue.Clear();
        return u32Prefix;
    }
    // A prefix of 7 gives 3 units: 6 bytes are read as text, then the stray one, and the result is
    // 9. A prefix of 1 gives no units, an empty string and a result of 3.
    TSI32 iUnits  = u16Bytes / 2;
    TSU32 u32Text = 0;
    if (iUnits > 0)
    {
        TSWChar * pBuffer = a_strValue.GetBuffer(iUnits);
        if (!pBuffer)
        {
            SetFailed();
            return u32Prefix;
        }
        u32Text = ReadNumber(pBuffer, static_cast<TSU32>(iUnits) * 2);
        // Only whole units count; a unit cut by the end of the data is dropped.
        a_strValue.ReleaseBuffer(static_cast<TSI32>(u32Text / 2));
    }
    else
        a_strValue.Clear();
    // The stray byte is tried only after all whole units arrived; otherwise the data has already
    // run out.
    if (u32Text < static_cast<TSU32>(iUnits) * 2)
        SetFailed();
    else if (u16Bytes % 2 != 0)
    {
        // An odd byte count cannot come from a writer: the stray byte is
        // consumed to keep in step, and the read is marked as corrupt.
        TSU8 u8Stray = 0;
        u32Text += Read(&u8Stray, 1);
        SetFailed();
    }
    return u32Prefix + u32Text;
}

// An empty line returns 1 for its line feed, so a loop can tell it from the end of the data, which
// returns 0. "ab", carriage return, line feed gives "ab" and returns 4. A last line without a line
// feed is returned without setting the flag.
TSU32 bCIStream::ReadLine(bCString & a_strLine)
{
    a_strLine.Clear();
    char  arrPiece[s_iLinePiece];
    TSI32 iPiece   = 0;
    TSU32 u32Total = 0;
    for (;;)
    {
        char c = 0;
        // The two-argument Read is the raw transfer, so reaching the end here does not set the
        // flag.
        if (Read(&c, 1) != 1)
            break;
        ++u32Total;
        if (c == '\n')
            break;
        if (c == '\r')
            continue;
        arrPiece[iPiece++] = c;
        // Emptied as soon as it is full, so the next store stays inside the array.
        if (iPiece == s_iLinePiece)
        {
            a_strLine += bCString(arrPiece, iPiece);
            iPiece = 0;
        }
    }
    if (iPiece > 0)
        a_strLine += bCString(arrPiece, iPiece);
    if (u32Total == 0)
        SetFailed();
    return u32Total;
}

TSU32 bCIStream::ReadLine(bCUnicodeString & a_strLine)
{
    a_strLine.Clear();
    TSWChar arrPiece[s_iLinePiece];
    TSI32   iPiece   = 0;
    TSU32   u32Total = 0;
    for (;;)
    {
        TSU16 u16Unit = 0;
        TSU32 u32Read = Read(&u16Unit, 2);
        // Added before the test, so a lone trailing byte counts as consumed: the total is then 1,
        // not 0.
        u32Total += u32Read;
        if (u32Read != 2)
        {
            // Half a unit at the end of the data is not text.
            if (u32Read == 1)
                SetFailed();
            break;
        }
        // The whole unit is compared, so a character such as 0x010A, whose low byte is 0x0A, does
        // not end the line.
        if (u16Unit == 0x0A)
            break;
        if (u16Unit == 0x0D)
            continue;
        arrPiece[iPiece++] = static_cast<TSWChar>(u16Unit);
        if (iPiece == s_iLinePiece)
        {
            a_strLine += bCUnicodeString(arrPiece, iPiece);
            iPiece = 0;
        }
    }
    if (iPiece > 0)
        a_strLine += bCUnicodeString(arrPiece, iPiece);
    if (u32Total == 0)
        SetFailed();
    return u32Total;
}

TSU16 bCIStream::GetStreamVersion() const
{
    return m_u16StreamVersion;
}

void bCIStream::SetStreamVersion(TSU16 a_u16Version)
{
    m_u16StreamVersion = a_u16Version;
}

// ---------------------------------------------------------------------------
// bCOStream

bCOStream::bCOStream() : m_bWriteFailed(TSFalse) {}

bCOStream::bCOStream(bCOStream const & a_Source) : m_bWriteFailed(a_Source.m_bWriteFailed) {}

bCOStream & bCOStream::operator=(bCOStream const & a_Source)
{
    m_bWriteFailed = a_Source.m_bWriteFailed;
    return *this;
}

bCOStream::~bCOStream() = default;

bCIOStream * bCOStream::AsSeekable()
{
    return nullptr;
}

TSU32 bCOStream::Write(void const *, TSU32)
{
    return 0;
}

TSU32 bCOStream::Write(bCString const & a_strValue)
{
    TSI32 iLength = a_strValue.GetLength();
    // Tested before the prefix goes out, so a refused string leaves no bytes behind in the stream.
    if (iLength > s_iMaxStreamedLength)
    {
        // Cutting the text would store a different value and call it a
        // success; the writer refuses instead.
        SetWriteFailed();
        g_ReportStreamFault("bCOStream::Write: a string longer than 65535 characters cannot be written", __FILE__,
                            __LINE__);
        return 0;
    }
    TSU16 u16Length = static_cast<TSU16>(iLength);
    TSU32 u32Prefix = WriteNumber(&u16Length, 2);
    if (u32Prefix == 0 || u16Length == 0)
        return u32Prefix;
    return u32Prefix + WriteNumber(a_strValue.GetText(), u16Length);
}

TSU32 bCOStream::Write(bCUnicodeString const & a_strValue)
{
    TSI32 iLength = a_strValue.GetLength();
    // The limit is 65535 / 2 = 32767 units, or 65534 bytes. One unit more would make 65536 bytes,
    // which wraps to 0 in the 16-bit prefix.
    if (iLength > s_iMaxStreamedLength / 2)
    {
        SetWriteFailed();
        g_ReportStreamFault("bCOStream::Write: a wide string longer than 32767 units (65535 bytes) cannot be written",
                            __FILE__, __LINE__);
        return 0;
    }
    TSU16 u16Bytes  = static_cast<TSU16>(iLength * 2);
    TSU32 u32Prefix = WriteNumber(&u16Bytes, 2);
    if (u32Prefix == 0 || u16Bytes == 0)
        return u32Prefix;
    return u32Prefix + WriteNumber(a_strValue.GetText(), u16Bytes);
}

// No prefix means no 65535 limit here. ReadLine gives the same text back only if it holds no line
// feed, which would split it, and no carriage return, which would be dropped.
TSU32 bCOStream::WriteLine(bCString const & a_strLine)
{
    TSU32 u32Written = 0;
    TSU32 u32Length  = static_cast<TSU32>(a_strLine.GetLength());
    if (u32Length > 0)
        u32Written = WriteNumber(a_strLine.GetText(), u32Length);
    char const cLineFeed = '\n';
    return u32Written + WriteNumber(&cLineFeed, 1);
}

// ---------------------------------------------------------------------------
// bCIOStream

bCIOStream::bCIOStream() = default;

// Copies both bases, so the stream version and both fail flags carry over while both windows start
// closed.
bCIOStream::bCIOStream(bCIOStream const & a_Source) = default;

bCIOStream & bCIOStream::operator=(bCIOStream const & a_Source) = default;

bCIOStream::~bCIOStream() = default;

bCIOStream * bCIOStream::AsSeekable()
{
    // Overrides the function of both bases, so a caller holding either side gets the same object.
    return this;
}
