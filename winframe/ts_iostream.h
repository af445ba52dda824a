#ifndef TS_FXIOSTREAM_H_INCLUDED
#define TS_FXIOSTREAM_H_INCLUDED

// CFXIOStream: the byte stream under every file format of the framework.
// Files, virtual files and memory streams derive from it; readers and writers
// of the framework's formats take a CFXIOStream& so that they run unchanged on
// any of them.
//
// Encodings fixed here for every file written through it:
//   - values: exactly their width, little-endian, no padding or tag; only
//     fixed-width types have overloads (a bool is one byte 0 or 1);
//   - bCString: u16 character count n, then n bytes, no terminator;
//   - bCUnicodeString: u16 count n of UTF-16 units, then 2n bytes (LE);
//   - lines: the text, then CR LF (UTF-16: 0D 00 0A 00).
//
// A string longer than 65,535 characters or units cannot be counted in 16
// bits: its write is refused (nothing is written, the result is 0) instead of
// being cut. Reads report the bytes that arrived; a counted string that ends
// early keeps only what arrived, so callers compare the result with what
// they expected.
//
// A stream carries a sticky fail flag, as the base library's input streams
// do: a typed read or a counted string that gets fewer bytes than its form
// needs sets it, and so does a reader that finds its data corrupt
// (SetFailed). It stays set until ClearFailed, so a reader may read a whole
// record and test it once. The end of the lines (ReadLine giving 0) and the
// raw Read are not failures: they report what arrived. The flag changes no
// byte of any stream form. CFXStreamAdapter (ts_streamadapter.h) presents a
// stream to the base library's readers with the same flag.

#include "bedrock/kernel/ts_types.h"
#include "corekit/ts_rkfile.h"
#include "winframe_export.h"

class bCString;
class bCUnicodeString;

class WINFRAME_EXPORT CFXIOStream
{
public:
    // The longest text a counted string can carry.
    static constexpr TSI32 MaxCountedLength = 0xFFFF;

    CFXIOStream() = default;
    CFXIOStream(const CFXIOStream & a_Other) : m_bFailed(a_Other.m_bFailed) {}
    CFXIOStream & operator=(const CFXIOStream & a_Other)
    {
        m_bFailed = a_Other.m_bFailed;
        return *this;
    }
    virtual ~CFXIOStream() = default;

    // The sticky fail flag. Readers hold streams as const: the flag is theirs
    // to set all the same.
    bool IsFailed() const { return m_bFailed; }
    void SetFailed() const { m_bFailed = true; }
    void ClearFailed() const { m_bFailed = false; }

    // The four operations every stream provides; the bases do nothing.
    virtual TSU32 Read(void * a_pBuffer, TSU32 a_Bytes) const;
    virtual TSU32 Write(const void * a_pBuffer, TSU32 a_Bytes);
    virtual bool  GetPosition(TSI64 & a_Position) const;
    virtual bool  SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin);

    // Fixed-size values: the byte count the underlying transfer gave. A short
    // read leaves the bytes that arrived in the value.
    TSU32 Read(char & a_Value) const { return ReadRaw(&a_Value, 1); }
    TSU32 Read(TSI8 & a_Value) const { return ReadRaw(&a_Value, 1); }
    TSU32 Read(TSU8 & a_Value) const { return ReadRaw(&a_Value, 1); }
    TSU32 Read(bool & a_Value) const;
    TSU32 Read(TSI16 & a_Value) const { return ReadRaw(&a_Value, 2); }
    TSU32 Read(TSU16 & a_Value) const { return ReadRaw(&a_Value, 2); }
    TSU32 Read(TSWChar & a_Value) const { return ReadRaw(&a_Value, 2); }
    TSU32 Read(TSI32 & a_Value) const { return ReadRaw(&a_Value, 4); }
    TSU32 Read(TSU32 & a_Value) const { return ReadRaw(&a_Value, 4); }
    TSU32 Read(TSI64 & a_Value) const { return ReadRaw(&a_Value, 8); }
    TSU32 Read(TSU64 & a_Value) const { return ReadRaw(&a_Value, 8); }

    TSU32 Write(char a_Value) { return Write(&a_Value, 1); }
    TSU32 Write(TSI8 a_Value) { return Write(&a_Value, 1); }
    TSU32 Write(TSU8 a_Value) { return Write(&a_Value, 1); }
    TSU32 Write(bool a_Value);
    TSU32 Write(TSI16 a_Value) { return Write(&a_Value, 2); }
    TSU32 Write(TSU16 a_Value) { return Write(&a_Value, 2); }
    TSU32 Write(TSWChar a_Value) { return Write(&a_Value, 2); }
    TSU32 Write(TSI32 a_Value) { return Write(&a_Value, 4); }
    TSU32 Write(TSU32 a_Value) { return Write(&a_Value, 4); }
    TSU32 Write(TSI64 a_Value) { return Write(&a_Value, 8); }
    TSU32 Write(TSU64 a_Value) { return Write(&a_Value, 8); }

    // A bare text would otherwise be written as a bool.
    TSU32 Write(const char *)    = delete;
    TSU32 Write(const TSWChar *) = delete;

    // Counted strings.
    TSU32 Write(const bCString & a_strText);
    TSU32 Write(const bCUnicodeString & a_strText);
    TSU32 Read(bCString & a_strText) const;
    TSU32 Read(bCUnicodeString & a_strText) const;

    // Lines. ReadLine drops every CR, ends at LF and returns the bytes (units)
    // it consumed, CR and LF included; 0 only at the end of the stream.
    // Seekable streams are read in blocks and put back what follows the line;
    // others one character at a time.
    TSU32 ReadLine(bCString & a_strLine) const;
    TSU32 ReadLine(bCUnicodeString & a_strLine) const;
    TSU32 WriteLine(const bCString & a_strLine);
    TSU32 WriteLine(const bCUnicodeString & a_strLine);

private:
    TSU32 ReadRaw(void * a_pBuffer, TSU32 a_Bytes) const
    {
        TSU32 const Got = Read(a_pBuffer, a_Bytes);
        if (Got < a_Bytes)
            m_bFailed = true;
        return Got;
    }

    mutable bool m_bFailed = false;
};

#endif
