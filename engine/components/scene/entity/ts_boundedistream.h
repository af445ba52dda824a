#ifndef TS_BOUNDEDISTREAM_H_INCLUDED
#define TS_BOUNDEDISTREAM_H_INCLUDED

// eCBoundedIStream: a window of a fixed number of bytes onto another input
// stream, for a framed value that is read by code that cannot be trusted to
// keep to its frame (a component's save data, an entity's record). Reads
// stop at the window's end; the window tells the readers inside it that
// only its bytes remain. Strings are read by the stream below, so that
// streams with a string form of their own (an archive file's table) keep
// it; a string that runs past the window's end marks the window overrun.
// Finish then puts the stream below at the window's end, whatever the
// readers took.

#include "bedrock/kernel/ts_stream.h"
#include "engine_export.h"

class ENGINE_EXPORT eCBoundedIStream : public bCIStream
{
public:
    // The window starts where the stream stands now.
    eCBoundedIStream(bCIStream & a_Stream, TSU32 a_u32Size);
    ~eCBoundedIStream() override;

public:
    using bCIStream::Read;
    TSU32 Read(bCString & a_strValue) override;
    TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override;
    TSI64 GetRemainingSize() const override;

    TSU32  GetSize() const { return m_u32Size; }
    TSU32  GetConsumed() const { return m_u32Consumed; }
    TSBool IsOverrun() const { return m_bOverrun; }
    // Moves the stream below to the window's end (by seeking where it can,
    // else by skipping what is left); false when that is not possible. The
    // window's end lies within the stream, so a failure a reader met beyond
    // it is cleared from the stream below.
    TSBool Finish();

private:
    // The position (two-way streams) or the bytes left of the stream below;
    // -1 when neither is known.
    TSI64 Measure() const;

    bCIStream &  m_Stream;
    bCIOStream * m_pSeekable;
    TSI64        m_i64Start;
    TSU32        m_u32Size;
    TSU32        m_u32Consumed;
    TSBool       m_bOverrun;
    TSBool       m_bWasFailed; // the stream below before the window
};

#endif
