#ifndef TS_MEMORYSTREAM_H_INCLUDED
#define TS_MEMORYSTREAM_H_INCLUDED

// The two-way stream over a growable block of memory, in which binary forms
// are assembled and parsed. The content is one contiguous block from the
// memory admin; its size is the stream's size, and the position lies within
// 0 ... size at all times. Writes extend the size to exactly what was
// written; the block behind it grows geometrically so that a stream written
// in many small pieces is not copied once per piece.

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
    TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override;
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
    TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override;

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

private:
    TSU8 *        m_pData;
    TSI32         m_iSize;
    TSI32         m_iCapacity;
    mutable TSI64 m_i64Position; // GetBuffer is const and still advances it
};

#endif
