#ifndef TS_NXRESOURCESTREAM_H_INCLUDED
#define TS_NXRESOURCESTREAM_H_INCLUDED

// eCNxResourceStream: the physics SDK's byte stream over an engine stream,
// so that the SDK reads cooked meshes straight from a resource's data block
// and cooking writes them straight into one. Reads past the end answer 0 and
// set a sticky fail flag; the stream tells the SDK how many bytes are left,
// so a mesh whose payload claims more is refused before anything is read.
// Either side may be absent: a stream without an input reads zeros, one
// without an output writes nothing.

#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCNxResourceStream : public NxStream
{
public:
    eCNxResourceStream(bCIStream * a_pIn, bCOStream * a_pOut);
    ~eCNxResourceStream() override;

public:
    NxU8       readByte() const override;
    NxU16      readWord() const override;
    NxU32      readDword() const override;
    NxF32      readFloat() const override;
    NxF64      readDouble() const override;
    void       readBuffer(void * a_pBuffer, NxU32 a_u32Size) const override;
    NxStream & storeByte(NxU8 a_u8Value) override;
    NxStream & storeWord(NxU16 a_u16Value) override;
    NxStream & storeDword(NxU32 a_u32Value) override;
    NxStream & storeFloat(NxF32 a_fValue) override;
    NxStream & storeDouble(NxF64 a_dValue) override;
    NxStream & storeBuffer(void const * a_pBuffer, NxU32 a_u32Size) override;
    NxU32      getRemaining() const override;

    bool HasFailed() const { return m_bFailed; }

private:
    bCIStream *  m_pIn;
    bCOStream *  m_pOut;
    mutable bool m_bFailed;
};

#endif
