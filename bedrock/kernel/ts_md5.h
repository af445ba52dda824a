#ifndef TS_MD5_H_INCLUDED
#define TS_MD5_H_INCLUDED

// bCMd5: the MD5 message digest (RFC 1321) of a byte sequence fed in
// pieces. Create starts a message, Append feeds bytes, Finish pads and
// closes it; the digest is defined after Finish, and a new message starts
// with Create again.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/ts_propertyid.h"

class BEDROCK_EXPORT bCMd5
{
public:
    bCMd5();
    ~bCMd5();

public:
    // Length 0, the standard initial state, ready; true.
    TSBool Create();
    // Feeds bytes; nothing for a length of 0 or before Create.
    void Append(void const * a_pData, TSU32 a_u32Size);
    // The standard padding and the 64-bit bit length; clears the ready flag.
    void Finish();
    void Finish(bCPropertyID::bSCore & a_Core);
    // The 16 digest bytes in standard order.
    void GetDigest8(bCPropertyID::bSCore & a_Core) const;
    // The four state words A, B, C, D as 32-bit values in the machine's
    // order, which on a little-endian machine are the same 16 bytes.
    void GetDigest32(bCPropertyID::bSCore & a_Core) const;
    // Only the first 8 bytes of the core: the digest bytes at the even
    // positions 0, 2, ... 14.
    void   GetDigest16(bCPropertyID::bSCore & a_Core) const;
    void   Destroy();
    void   Invalidate();
    TSBool IsReady() const { return m_bReady; }

private:
    void Process(TSU8 const * a_pBlock);

private:
    TSU32  m_arrLength[2]; // bit count, low word first
    TSU32  m_arrState[4];
    TSU8   m_arrBuffer[64];
    TSBool m_bReady;
};

#endif
