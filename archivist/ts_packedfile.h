#ifndef TS_PACKEDFILE_H_INCLUDED
#define TS_PACKEDFILE_H_INCLUDED

// A file stored in a packed volume, as the streams and mappings see it: where
// its bytes lie in the volume file, how many are stored and how many they
// decode to, how they are coded, the volume file's stream and the decoded
// content. The node tree's packed files implement it.

#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkunknown.h"

class IRKFileStream2;
class CRKMemoryStream;

class CRKPackedFile : public CRKUnknown
{
public:
    // Compression code of deflated content; encryption code of scrambled content.
    static constexpr TSU32 ms_CompressionZip    = 2;
    static constexpr TSU32 ms_EncryptionScramble = 1;

    CRKPackedFile() = default;

    TSU64 GetDataOffset() const { return m_DataOffset; }
    TSU32 GetStoredSize() const { return m_StoredSize; }
    TSU32 GetDecodedSize() const { return m_DecodedSize; }

    virtual TSU32 GetEncryption()  = 0;
    virtual TSU32 GetCompression() = 0;
    // The stream of the volume file that holds the content; no reference is
    // added (null when the file lies in no packed volume).
    virtual IRKFileStream2* GetVolumeStream() = 0;
    // The decoded content in a new memory stream with one reference for the
    // caller; null on failure.
    virtual CRKMemoryStream* LoadContent() { return nullptr; }
    // The file's find data (times, size, attributes, names).
    virtual bool GetFindData(SRKFileFind& a_Find) = 0;

protected:
    TSU64 m_DataOffset  = 0;
    TSU32 m_StoredSize  = 0;
    TSU32 m_DecodedSize = 0;
};

#endif
