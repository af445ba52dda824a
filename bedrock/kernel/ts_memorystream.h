#ifndef TS_MEMORYSTREAM_H_INCLUDED
#define TS_MEMORYSTREAM_H_INCLUDED

// The two-way stream over a growable block of memory, in which binary forms
// are assembled and parsed. The content is one contiguous block from the
// memory admin; its size is the stream's size, and the position lies within
// 0 ... size at all times. Writes extend the size to exactly what was
// written; the block behind it grows geometrically so that a stream written
// in many small pieces is not copied once per piece.
//
// The raw transfer is final here, so a typed read or write on a stream known
// to be a memory stream (its own overloads and operators, below) copies the
// value's bytes inline while they fit, instead of one virtual call per
// value. The bytes, the results and the fail flags are those of the typed
// transfers of the base streams.

#include "bedrock/kernel/ts_stream.h"

class BEDROCK_EXPORT bCMemoryStream : public bCIOStream
{
public:
    bCMemoryStream();
    // A copy has its own block holding the same bytes, and the same position
    // and stream version.
    bCMemoryStream(bCMemoryStream const & a_Source);
    bCMemoryStream & operator=(bCMemoryStream const & a_Source);
    ~bCMemoryStream() override;

public:
    using bCIOStream::Read;
    using bCIOStream::Write;

    // Copies min(count, size - position) bytes from the position and advances
    // the position by that count; 0 at the end.
    TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override final;
    TSI64 GetPosition() const override;
    // Moves as SetPosition does and returns its result.
    TSBool         Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) override;
    TSI64          GetRemainingSize() const override;
    virtual TSI64  GetSize() const;
    virtual TSBool GetPosition(TSI64 & a_i64Position) const;
    // Begin: the offset; Current: position + offset; End: size - offset, so a
    // positive offset counts backwards from the end; any other mode: the
    // position. A target outside 0 ... size fails and leaves the position.
    virtual TSBool SetPosition(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode);
    // Writes the bytes at the position (overwriting, then extending); returns
    // the count, or 0 with nothing changed when the end would reach 2^31.
    TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override final;

    // The typed transfers, inline (see above).
    TSU32 Read(char & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSI8 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSU8 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSI16 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSU16 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSI32 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSU32 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSI64 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSU64 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSF32 & a_Value) { return ReadValue(a_Value); }
    TSU32 Read(TSF64 & a_Value) { return ReadValue(a_Value); }
    // Any byte other than 0 reads as true.
    TSU32 Read(bool & a_Value)
    {
        TSU8        u8Byte  = a_Value ? 1 : 0;
        TSU32 const u32Read = ReadValue(u8Byte);
        a_Value             = u8Byte != 0;
        return u32Read;
    }
    TSU32 Write(char a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSI8 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSU8 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSI16 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSU16 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSI32 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSU32 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSI64 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSU64 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSF32 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(TSF64 a_Value) { return WriteValue(a_Value); }
    TSU32 Write(bool a_Value) { return WriteValue(static_cast<TSU8>(a_Value ? 1 : 0)); }

    template <typename T>
    bCMemoryStream & operator>>(T & a_Value) requires requires(bCMemoryStream & a_Stream, T & a_Target)
    {
        a_Stream.Read(a_Target);
    }
    {
        Read(a_Value);
        return *this;
    }
    template <typename T>
    bCMemoryStream & operator<<(T const & a_Value) requires requires(bCMemoryStream & a_Stream, T const & a_Source)
    {
        a_Stream.Write(a_Source);
    }
    {
        Write(a_Value);
        return *this;
    }
    template <typename T> bCMemoryStream & operator<<(T const * a_pValue) = delete;

public:
    // Both free the block; size and position become 0.
    void Clear();
    void Destroy();

    // Reserves a_u32Count bytes for writing at the position and returns their
    // address; the position moves behind them. Null, with nothing changed,
    // when the end would reach 2^31 bytes or memory runs out.
    TSU8 * AccessBuffer(TSU32 a_u32Count);
    // For reading in place: the address of the byte at the position, and the
    // position advances by a_u32Count. Null when fewer bytes are left.
    TSU8 const * GetBuffer(TSU32 a_u32Count) const;
    // Sets the size (new bytes are 0; shrinking keeps the block) and lowers
    // the position to the new size when it was beyond.
    void SetCount(TSU32 a_u32Count);

    // A keyless scrambler that hides bytes from a casual look; it is no
    // protection. Each byte is changed by its own offset; Decrypt undoes
    // Encrypt. Both return true.
    TSBool        Encrypt();
    TSBool        Decrypt();
    static TSBool Encrypt(void * a_pBuffer, TSU32 a_u32Count);
    static TSBool Decrypt(void * a_pBuffer, TSU32 a_u32Count);

protected:
    // Position := 0; the content stays.
    void Invalidate();

private:
    TSBool Reserve(TSI64 a_i64Size);

    template <typename T> TSU32 ReadValue(T & a_Value)
    {
        TSI64 const i64Position = m_i64Position;
        if (i64Position + static_cast<TSI64>(sizeof(T)) <= m_iSize)
        {
            TSU8 const * const pData = m_pData;
            m_i64Position            = i64Position + static_cast<TSI64>(sizeof(T));
            __builtin_memcpy(&a_Value, pData + i64Position, sizeof(T));
            return sizeof(T);
        }
        return ReadChecked(&a_Value, sizeof(T));
    }
    // An inline write moves the position only (see FoldSize); the fields
    // are read before the bytes are stored, since a byte store may alias
    // them and a reload would wait on it.
    template <typename T> TSU32 WriteValue(T a_Value)
    {
        TSI64 const i64Position = m_i64Position;
        TSI64 const i64End      = i64Position + static_cast<TSI64>(sizeof(T));
        if (i64End <= m_iCapacity)
        {
            TSU8 * const pData = m_pData;
            m_i64Position      = i64End;
            __builtin_memcpy(pData + i64Position, &a_Value, sizeof(T));
            return sizeof(T);
        }
        return WriteChecked(&a_Value, sizeof(T));
    }
    // The size is the larger of m_iSize and the position: the inline writes
    // leave m_iSize behind when they extend the stream, and every other
    // member brings it up first. (A read at the position never needs it: the
    // bytes it may read lie below m_iSize in any case.)
    void FoldSize() const
    {
        if (m_i64Position > m_iSize)
            m_iSize = static_cast<TSI32>(m_i64Position);
    }
    // The raw transfer with the fail flag set when it falls short.
    TSU32 ReadChecked(void * a_pValue, TSU32 a_u32Size);
    TSU32 WriteChecked(void const * a_pValue, TSU32 a_u32Size);

private:
    TSU8 *        m_pData;
    mutable TSI32 m_iSize; // see FoldSize
    TSI32         m_iCapacity;
    mutable TSI64 m_i64Position; // GetBuffer is const and still advances it
};

#endif
