#ifndef TS_FXSTREAMADAPTER_H_INCLUDED
#define TS_FXSTREAMADAPTER_H_INCLUDED

// CFXStreamAdapter presents a framework stream (CFXIOStream: files, virtual
// files, memory streams) or a file-system module stream (IRKFileStream2) as
// a base-library stream (bCIOStream), so that every reader and writer of the
// base library (property objects, XML text, math values, containers) works
// straight on a file, virtual or physical, without a copy in memory.
//
// Both stream families have the same byte forms for the same values, so the
// adapter only moves bytes: nothing is converted and no byte changes.
//
// The fail flag is shared: the adapter starts failed when the framework
// stream is, a typed read through the adapter that comes short sets it (as
// on any bCIStream), and so does a reader that finds its data corrupt
// (SetFailed). Whatever the adapter's flag holds reaches the framework
// stream's flag with every transfer and when the adapter goes away, so the
// owner of the file sees a corrupt record that was read through it.
//
// While an adapter lives it is the stream's only reader and writer: it reads
// the stream's position when asked, and learns the stream's length once, at
// construction (growing it as it writes).

#include "bedrock/kernel/ts_stream.h"
#include "winframe_export.h"

class CFXIOStream;
class CFXVirtualFileStream;
class IRKFileStream2;

class WINFRAME_EXPORT CFXStreamAdapter : public bCIOStream
{
public:
    // The stream must outlive the adapter.
    explicit CFXStreamAdapter(CFXIOStream & a_Stream);
    // Holds a reference on the module's stream for the adapter's life and
    // reads it through the framework's read-ahead; null adapts nothing (every
    // transfer gives 0).
    explicit CFXStreamAdapter(IRKFileStream2 * a_pStream);
    ~CFXStreamAdapter() override;

    CFXStreamAdapter(const CFXStreamAdapter &)             = delete;
    CFXStreamAdapter & operator=(const CFXStreamAdapter &) = delete;

    using bCIOStream::Read;
    using bCIOStream::Write;

    TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override;
    TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override;
    // The bytes from the position to the length; -1 for a stream that cannot
    // tell its position or length.
    TSI64 GetRemainingSize() const override;
    // -1 when the stream cannot tell.
    TSI64 GetPosition() const override;
    // The modes map to the framework's seek origins; from the end the offset
    // is added to the length (so a negative offset goes back).
    TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) override;

    // The adapted stream (for a module stream, the framework stream that
    // reads it).
    CFXIOStream & GetStream() const { return *m_pStream; }

private:
    void PassOnFailure();

    CFXVirtualFileStream * m_pOwned; // the stream over a module stream, or null
    CFXIOStream *          m_pStream;
    TSI64                  m_i64Length; // -1 when unknown
};

#endif
