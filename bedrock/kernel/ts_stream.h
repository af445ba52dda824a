#ifndef TS_STREAM_H_INCLUDED
#define TS_STREAM_H_INCLUDED

// The abstract byte streams through which every binary reader and writer of
// the system works. A derived stream supplies only the raw byte transfer
// (Read(void *, TSU32) and Write(void const *, TSU32)); everything above it,
// the typed operations and the stream form of every base value, is fixed
// here, so that every file format of the system writes a value the same way:
//
//   char, TSI8, TSU8, bool   1 byte (bool: 0 or 1)
//   TSI16, TSU16             2 bytes, little-endian
//   TSI32, TSU32, TSF32      4 bytes, little-endian (float: IEEE single)
//   TSI64, TSU64, TSF64      8 bytes, little-endian (double: IEEE double)
//   bCString                 u16 length, then the characters, no terminator
//   bCUnicodeString          u16 byte count, then UTF-16LE code units
//
// Only exact-width types have overloads, so a value's width on the way to a
// file is the width of its type (enumerations, 32 bits wide, go as TSI32).
// A pointer has no stream form: writing one does not compile.
//
// Input streams carry a sticky fail flag. It is set by every typed read that
// gets fewer bytes than its form needs, and by readers that find their data
// corrupt (SetFailed). It stays set until ClearFailed, so a reader may read a
// whole record and test the flag once. Output streams carry the same kind of
// flag for writes that could not be completed. Neither flag changes a byte
// of any stream form.
//
// A derived stream that overrides the raw Read or Write hides the typed
// overloads of the same name: it repeats `using bCIStream::Read;` and
// `using bCOStream::Write;`.
//
// A stream that holds its bytes in a block of memory may hand the block to
// the typed operations as a window (SetReadWindow, SetWriteWindow): a typed
// read or write that fits the window copies its bytes there and moves the
// window on, without a call of the raw transfer; one that does not fit goes
// through the raw transfer as always. The stream forms are the same either
// way. The stream that set a window reads back where it stands
// (GetReadWindowNext, GetWriteWindowNext) before it moves its own position,
// and closes the window (null, null) whenever its block changes. A stream
// that sets no window sees every transfer, as before.

#include <cstring>

#include "bedrock/kernel/ts_types.h"

class bCString;
class bCUnicodeString;
class bCVariant;
class bCGuid;
class bCDateTime;
class bCIOStream;
template <typename T> class bTObjArray;

// The origin of a seek.
enum bEStreamSeekMode : TSI32
{
    bEStreamSeekMode_Begin   = 0, // the start of the stream
    bEStreamSeekMode_Current = 1, // the current position
    bEStreamSeekMode_End     = 2  // the end; each stream tells how the offset applies from there
};

// Where the streams report a fault: a refused write. The error admin takes
// these reports over once it exists; until then the sink prints them to the
// standard error stream. Tests replace the sink to see the reports.
typedef void (*bFStreamFaultSink)(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine);
// Installs a sink (null restores the default) and returns the previous one.
BEDROCK_EXPORT bFStreamFaultSink g_SetStreamFaultSink(bFStreamFaultSink a_Sink);
BEDROCK_EXPORT void              g_ReportStreamFault(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine);

class BEDROCK_EXPORT bCIStream
{
public:
    bCIStream();
    bCIStream(bCIStream const & a_Source);
    bCIStream & operator=(bCIStream const & a_Source);

public:
    // The string form: u16 length n, then n characters. A short read sets the
    // fail flag and leaves the string holding what arrived.
    virtual TSU32 Read(bCString & a_strValue);
    // The same read, for a reader that only looks at the string: the result
    // is the string read, either a_strBuffer (filled as Read fills it) or a
    // string the stream keeps until it is next written to or closed (a
    // stream whose strings are indices into its own table gives the table's,
    // without a copy). The bytes consumed and the fail flag are those of
    // Read.
    virtual bCString const & ReadStringRef(bCString & a_strBuffer);
    // The raw transfer: copies up to a_u32Count bytes and returns how many it
    // copied. This base has no data: it reads nothing.
    virtual TSU32 Read(void * a_pDestination, TSU32 a_u32Count);
    virtual ~bCIStream();
    // The bytes that remain to be read, or -1 when the stream cannot tell.
    // Readers bound counts read from the stream by it before they allocate.
    virtual TSI64 GetRemainingSize() const;
    // The two-way side of the stream, with its position and seek; null when
    // the stream is one-way. Callers ask here instead of casting across
    // libraries.
    virtual bCIOStream * AsSeekable();
    // A stream whose strings are 16-bit indices into a table of its own (an
    // archive file with a string table): the table, and in a_u32TableSerial
    // a number no other table of the process is given, so that what a reader
    // learnt about the indices of one table is never taken for another's.
    // The table only grows while it lives. Null, the default, for a stream
    // that stores its strings whole.
    virtual bTObjArray<bCString> const * GetStringTable(TSU32 & a_u32TableSerial) const;

public:
    // Each typed read returns the bytes the raw read delivered. A read that
    // gets fewer bytes than the form needs sets the fail flag; a number then
    // keeps its old bytes beyond those that arrived.
    TSU32 Read(char & a_Value) { return ReadNumber(&a_Value, 1); }
    TSU32 Read(TSI8 & a_Value) { return ReadNumber(&a_Value, 1); }
    TSU32 Read(TSU8 & a_Value) { return ReadNumber(&a_Value, 1); }
    TSU32 Read(TSI16 & a_Value) { return ReadNumber(&a_Value, 2); }
    TSU32 Read(TSU16 & a_Value) { return ReadNumber(&a_Value, 2); }
    TSU32 Read(TSI32 & a_Value) { return ReadNumber(&a_Value, 4); }
    TSU32 Read(TSU32 & a_Value) { return ReadNumber(&a_Value, 4); }
    TSU32 Read(TSI64 & a_Value) { return ReadNumber(&a_Value, 8); }
    TSU32 Read(TSU64 & a_Value) { return ReadNumber(&a_Value, 8); }
    // Any byte other than 0 reads as true.
    TSU32 Read(bool & a_Value)
    {
        // A bool may only hold 0 or 1, so the byte goes through an integer.
        TSU8        u8Byte  = a_Value ? 1 : 0;
        TSU32 const u32Read = ReadNumber(&u8Byte, 1);
        a_Value             = u8Byte != 0;
        return u32Read;
    }
    TSU32 Read(TSF32 & a_Value) { return ReadNumber(&a_Value, 4); }
    TSU32 Read(TSF64 & a_Value) { return ReadNumber(&a_Value, 8); }
    // The wide form: u16 byte count m, then m / 2 code units. An odd count is
    // corrupt: its last byte is consumed and the fail flag is set.
    TSU32 Read(bCUnicodeString & a_strValue);
    // The forms of these values are defined with the value types themselves.
    TSU32 Read(bCVariant & a_Value);
    TSU32 Read(bCGuid & a_Value);
    TSU32 Read(bCDateTime & a_Value);

    template <typename T> bCIStream & operator>>(T & a_Value) requires requires(bCIStream & a_Stream, T & a_Target)
    {
        a_Stream.Read(a_Target);
    }
    {
        Read(a_Value);
        return *this;
    }

    // One text line: bytes up to a line feed (consumed, not stored); carriage
    // returns are dropped wherever they stand. Returns the bytes consumed; 0,
    // with the fail flag set, when not even one byte could be read.
    TSU32 ReadLine(bCString & a_strLine);
    // The same on 16-bit little-endian code units.
    TSU32 ReadLine(bCUnicodeString & a_strLine);

    // For readers that know a form's size: the next a_u32Count bytes when
    // the read window holds them all, without consuming them; null when it
    // does not (or the stream has no window). SkipInWindow then consumes up
    // to that many.
    char const * PeekWindow(TSU32 a_u32Count) const
    {
        return m_pcReadNext && static_cast<TSU64>(m_pcReadEnd - m_pcReadNext) >= a_u32Count ? m_pcReadNext : nullptr;
    }
    void SkipInWindow(TSU32 a_u32Count) { m_pcReadNext += a_u32Count; }

    TSU16 GetStreamVersion() const;

    TSBool IsFailed() const { return m_bFailed; }
    void   SetFailed() { m_bFailed = TSTrue; }
    void   ClearFailed() { m_bFailed = TSFalse; }

protected:
    void SetStreamVersion(TSU16 a_u16Version);

    // The read window: the bytes [a_pcNext, a_pcEnd) are the stream's next
    // ones. A copy of a stream starts without a window; an assignment leaves
    // the target's own.
    void SetReadWindow(char const * a_pcNext, char const * a_pcEnd)
    {
        m_pcReadNext = a_pcNext;
        m_pcReadEnd  = a_pcEnd;
    }
    char const * GetReadWindowNext() const { return m_pcReadNext; }

private:
    TSU32 ReadNumber(void * a_pValue, TSU32 a_u32Size)
    {
        // (Without a window both ends are null: nothing is copied from there.)
        if (m_pcReadNext && static_cast<TSU64>(m_pcReadEnd - m_pcReadNext) >= a_u32Size)
        {
            std::memcpy(a_pValue, m_pcReadNext, a_u32Size);
            m_pcReadNext += a_u32Size;
            return a_u32Size;
        }
        TSU32 u32Read = Read(a_pValue, a_u32Size);
        if (u32Read < a_u32Size)
            m_bFailed = TSTrue;
        return u32Read;
    }

private:
    char const * m_pcReadNext = nullptr;
    char const * m_pcReadEnd  = nullptr;
    TSU16        m_u16StreamVersion;
    TSBool       m_bFailed;
};

class BEDROCK_EXPORT bCOStream
{
public:
    bCOStream();
    bCOStream(bCOStream const & a_Source);
    bCOStream & operator=(bCOStream const & a_Source);

public:
    // The string form: u16 length, then the characters. A string longer than
    // 65535 characters does not fit the form: it is refused whole (nothing is
    // written, the result is 0, the fail flag is set and a fault reported).
    virtual TSU32 Write(bCString const & a_strValue);
    // The raw transfer: writes a_u32Count bytes and returns how many it
    // wrote. This base has nowhere to write: it writes nothing.
    virtual TSU32 Write(void const * a_pSource, TSU32 a_u32Count);
    virtual ~bCOStream();
    // The two-way side of the stream; null when it is one-way.
    virtual bCIOStream * AsSeekable();

public:
    // Each typed write returns the bytes written; fewer than the form needs
    // sets the fail flag.
    TSU32 Write(char a_Value) { return WriteNumber(&a_Value, 1); }
    TSU32 Write(TSI8 a_Value) { return WriteNumber(&a_Value, 1); }
    TSU32 Write(TSU8 a_Value) { return WriteNumber(&a_Value, 1); }
    TSU32 Write(TSI16 a_Value) { return WriteNumber(&a_Value, 2); }
    TSU32 Write(TSU16 a_Value) { return WriteNumber(&a_Value, 2); }
    TSU32 Write(TSI32 a_Value) { return WriteNumber(&a_Value, 4); }
    TSU32 Write(TSU32 a_Value) { return WriteNumber(&a_Value, 4); }
    TSU32 Write(TSI64 a_Value) { return WriteNumber(&a_Value, 8); }
    TSU32 Write(TSU64 a_Value) { return WriteNumber(&a_Value, 8); }
    TSU32 Write(bool a_Value)
    {
        TSU8 const u8Byte = a_Value ? 1 : 0;
        return WriteNumber(&u8Byte, 1);
    }
    TSU32 Write(TSF32 a_Value) { return WriteNumber(&a_Value, 4); }
    TSU32 Write(TSF64 a_Value) { return WriteNumber(&a_Value, 8); }
    // A wide string longer than 32767 code units (65535 bytes) is refused
    // whole, as a long bCString is.
    TSU32 Write(bCUnicodeString const & a_strValue);
    // The forms of these values are defined with the value types themselves.
    TSU32 Write(bCVariant const & a_Value);
    TSU32 Write(bCGuid const & a_Value);
    TSU32 Write(bCDateTime const & a_Value);
    // A lone pointer would otherwise be written as a bool.
    template <typename T> TSU32 Write(T const * a_pValue) = delete;

    template <typename T>
    bCOStream & operator<<(T const & a_Value) requires requires(bCOStream & a_Stream, T const & a_Source)
    {
        a_Stream.Write(a_Source);
    }
    {
        Write(a_Value);
        return *this;
    }
    template <typename T> bCOStream & operator<<(T const * a_pValue) = delete;

    // The characters of the line, then one line feed (0x0A); no length prefix.
    TSU32 WriteLine(bCString const & a_strLine);

    // Copies the bytes into the write window when they all fit there, as a
    // write of them would; false, with nothing written, when they do not (or
    // the stream has no window).
    TSBool WriteInWindow(void const * a_pSource, TSU32 a_u32Count)
    {
        if (!m_pcWriteNext || static_cast<TSU64>(m_pcWriteEnd - m_pcWriteNext) < a_u32Count)
            return TSFalse;
        std::memcpy(m_pcWriteNext, a_pSource, a_u32Count);
        m_pcWriteNext += a_u32Count;
        return TSTrue;
    }

    // For a writer that patches bytes it wrote before (a size behind its
    // data): the address of the byte a_u64Back bytes before the next one
    // when the write window holds it as the stream's own, else null. Bytes
    // stored there are the stream's at that position, as a seek back and a
    // write would make them.
    char * GetWrittenInWindow(TSU64 a_u64Back) const
    {
        if (!m_pcWriteNext || static_cast<TSU64>(m_pcWriteNext - m_pcWriteBegin) < a_u64Back)
            return nullptr;
        return m_pcWriteNext - a_u64Back;
    }

    TSBool IsWriteFailed() const { return m_bWriteFailed; }
    void   SetWriteFailed() { m_bWriteFailed = TSTrue; }
    void   ClearWriteFailed() { m_bWriteFailed = TSFalse; }

protected:
    // The write window: the bytes [a_pcNext, a_pcEnd) take the stream's next
    // ones. Copies and assignments treat it as the read window.
    void SetWriteWindow(char * a_pcNext, char * a_pcEnd) { SetWriteWindow(a_pcNext, a_pcNext, a_pcEnd); }
    // The same, with the bytes [a_pcBegin, a_pcNext) the stream's last ones
    // before the window's next, which a writer may patch in place
    // (GetWrittenInWindow) as long as the window stays open.
    void SetWriteWindow(char * a_pcBegin, char * a_pcNext, char * a_pcEnd)
    {
        m_pcWriteBegin = a_pcBegin;
        m_pcWriteNext  = a_pcNext;
        m_pcWriteEnd   = a_pcEnd;
    }
    char * GetWriteWindowNext() const { return m_pcWriteNext; }

private:
    TSU32 WriteNumber(void const * a_pValue, TSU32 a_u32Size)
    {
        if (m_pcWriteNext && static_cast<TSU64>(m_pcWriteEnd - m_pcWriteNext) >= a_u32Size)
        {
            std::memcpy(m_pcWriteNext, a_pValue, a_u32Size);
            m_pcWriteNext += a_u32Size;
            return a_u32Size;
        }
        TSU32 u32Written = Write(a_pValue, a_u32Size);
        if (u32Written < a_u32Size)
            m_bWriteFailed = TSTrue;
        return u32Written;
    }

private:
    char * m_pcWriteBegin = nullptr;
    char * m_pcWriteNext  = nullptr;
    char * m_pcWriteEnd   = nullptr;
    TSBool m_bWriteFailed;
};

// A stream that reads and writes, with a position.
class BEDROCK_EXPORT bCIOStream : public bCIStream, public bCOStream
{
public:
    bCIOStream();
    bCIOStream(bCIOStream const & a_Source);
    bCIOStream & operator=(bCIOStream const & a_Source);
    ~bCIOStream() override;

public:
    using bCIStream::Read;
    using bCOStream::Write;
    using bCIStream::operator>>;
    using bCOStream::operator<<;

    virtual TSI64  GetPosition() const                                 = 0;
    virtual TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) = 0;
    // Answers for both sides.
    bCIOStream * AsSeekable() override;
};

// The reversed operators: `value << input` reads into the value and
// `value >> output` writes it; both return the stream.
template <typename T>
bCIStream & operator<<(T & a_Value, bCIStream & a_Stream) requires requires(bCIStream & a_In, T & a_Target)
{
    a_In.Read(a_Target);
}
{
    a_Stream.Read(a_Value);
    return a_Stream;
}

template <typename T>
bCOStream & operator>>(T const & a_Value, bCOStream & a_Stream) requires requires(bCOStream & a_Out, T const & a_Source)
{
    a_Out.Write(a_Source);
}
{
    a_Stream.Write(a_Value);
    return a_Stream;
}

#endif
