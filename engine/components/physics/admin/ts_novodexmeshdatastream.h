#ifndef TS_NOVODEXMESHDATASTREAM_H_INCLUDED
#define TS_NOVODEXMESHDATASTREAM_H_INCLUDED

// eCNovodexMeshDataStream: the physics SDK's byte stream over an engine
// memory stream, with one position for reading and writing (little-endian).
// Whoever fills it rewinds it before the SDK reads a mesh from it.
//
// A read past the end answers 0 and sets a fail flag that stays set until
// the stream is rewound or reassigned; the SDK's mesh reader refuses a mesh
// whose payload is longer than the bytes left (GetRemaining), so it never
// reads on into nothing.

#include "bedrock/kernel/ts_memorystream.h"
#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class ENGINE_EXPORT eCNovodexMeshDataStream : public NxStream
{
public:
    eCNovodexMeshDataStream();
    ~eCNovodexMeshDataStream() override;

public:
    NxU8  readByte() const override;
    NxU16 readWord() const override;
    NxU32 readDword() const override;
    NxF32 readFloat() const override;
    NxF64 readDouble() const override;
    // Byte by byte through readByte; a null buffer reads nothing.
    void       readBuffer(void * a_pBuffer, NxU32 a_u32Size) const override;
    NxStream & storeByte(NxU8 a_u8Value) override;
    NxStream & storeWord(NxU16 a_u16Value) override;
    NxStream & storeDword(NxU32 a_u32Value) override;
    NxStream & storeFloat(NxF32 a_fValue) override;
    NxStream & storeDouble(NxF64 a_dValue) override;
    // A null buffer writes nothing.
    NxStream & storeBuffer(void const * a_pBuffer, NxU32 a_u32Size) override;
    NxU32      getRemaining() const override;

public:
    bCMemoryStream &       AccessMemoryStream() { return m_Stream; }
    bCMemoryStream const & GetMemoryStream() const { return m_Stream; }
    // Takes a copy of the bytes; the position is the source's.
    eCNovodexMeshDataStream & operator=(bCMemoryStream const & a_Source);
    // Back to the first byte; clears the fail flag.
    void   Rewind();
    TSBool HasFailed() const { return m_bFailed; }

private:
    // The next n bytes, or null (and the fail flag) when fewer are left.
    TSU8 const * Take(TSU32 a_u32Count) const;

    bCMemoryStream m_Stream;
    mutable TSBool m_bFailed;
};

#endif
