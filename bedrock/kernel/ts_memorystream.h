#ifndef TS_MEMORYSTREAM_H_INCLUDED
#define TS_MEMORYSTREAM_H_INCLUDED

// The two-way stream over a growable block of memory, in which binary forms
// are assembled and parsed. The content is one contiguous block from the
// memory admin; its size is the stream's size, and the position lies within
// 0 ... size at all times. Writes extend the size to exactly what was
// written; the block behind it grows geometrically so that a stream written
// in many small pieces is not copied once per piece.
//
// The block is handed to the typed operations of the base streams as their
// window (one direction at a time: the read window over the bytes behind the
// position after a raw read, the write window over the reserved room after a
// raw write or a seek), so that a typed read or write through a plain
// bCIStream or bCOStream reference copies the value's bytes inline while
// they fit, instead of one virtual call per value. While a window is open its
// next byte is the position: every member brings the position (and the size,
// see FoldSize) up from it first, and opens the window again behind its own
// change. The bytes, the results and the fail flags are those of the typed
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

    enum EWindow : TSU8
    {
        EWindow_None,
        EWindow_Read,
        EWindow_Write
    };
    // Brings the position up from the open window's next byte, and the size
    // up to the position.
    void Sync() const
    {
        if (m_enuWindow == EWindow_Read)
            m_i64Position = reinterpret_cast<TSU8 const *>(GetReadWindowNext()) - m_pData;
        else if (m_enuWindow == EWindow_Write)
            m_i64Position = reinterpret_cast<TSU8 const *>(GetWriteWindowNext()) - m_pData;
        FoldSize();
    }
    // Opens the window of that direction at the position (closing the
    // other); none closes both. The const members that move the position
    // open it again as well.
    void OpenWindow(EWindow a_enuWindow) const;
    // The size is the larger of m_iSize and the position: writes through the
    // write window leave m_iSize behind when they extend the stream, and
    // every other member brings it up first (Sync).
    void FoldSize() const
    {
        if (m_i64Position > m_iSize)
            m_iSize = static_cast<TSI32>(m_i64Position);
    }

private:
    TSU8 *          m_pData;
    mutable TSI32   m_iSize; // see FoldSize
    TSI32           m_iCapacity;
    mutable TSI64   m_i64Position; // GetBuffer is const and still advances it; stale while a window is open
    mutable EWindow m_enuWindow;
};

#endif
