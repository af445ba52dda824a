#ifndef TS_PACKEDFILE_H_INCLUDED
#define TS_PACKEDFILE_H_INCLUDED

// A file stored in a packed volume, as the streams and mappings see it: where
// its bytes lie in the volume file, how many are stored and how many they
// decode to, how they are coded, the volume file's stream and the decoded
// content. The packed files of the node tree derive from it.

#include "archivist/ts_node.h"

class IRKFileStream2;
class CRKMemoryStream;

class CRKPackedFile : public CRKFile
{
public:
    // Compression code of deflated content; encryption code of scrambled content.
    static constexpr TSU32 ms_CompressionZip     = 2;
    static constexpr TSU32 ms_EncryptionScramble = 1;

    CRKPackedFile() = default;

    TSU64 GetDataOffset() const { return m_DataOffset; }
    TSU32 GetStoredSize() const { return m_StoredSize; }
    TSU32 GetDecodedSize() const { return m_DecodedSize; }
    // False when the record's stored range or codes were found wrong when
    // the volume was read: the file is listed but yields no content.
    bool IsReadable() const { return m_bReadable; }

    virtual TSU32 GetEncryption()  = 0;
    virtual TSU32 GetCompression() = 0;
    // The stream of the volume file that holds the content; no reference is
    // added (null when the file lies in no packed volume).
    virtual IRKFileStream2 * GetVolumeStream() = 0;
    // The decoded content in a new memory stream with one reference for the
    // caller; null on failure.
    virtual CRKMemoryStream * LoadContent() { return nullptr; }

    bool IsPackedFile() override { return true; }

    // A file's part of a directory tree is its own record.
    bool ReadTree(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount, TSU32) override { return ReadEntry(a_pIn, a_ByteCount); }
    bool WriteTree(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress) override
    {
        return WriteEntry(a_pOut, a_ByteCount, a_pProgress);
    }

    // A packed file without a record of its own: packed attributes, zero
    // times; the setters change nothing.
    TSU32 GetAttributes() override { return RKFILE_ATTRIBUTE_PACKED; }
    bool  GetCreationTime(SRKFileTime & a_Time) override { return ZeroTime(a_Time); }
    bool  GetLastWriteTime(SRKFileTime & a_Time) override { return ZeroTime(a_Time); }
    bool  GetLastAccessTime(SRKFileTime & a_Time) override { return ZeroTime(a_Time); }
    bool  SetAttributes(TSU32) override { return true; }
    bool  SetCreationTime(const SRKFileTime &) override { return true; }
    bool  SetLastWriteTime(const SRKFileTime &) override { return true; }
    bool  SetLastAccessTime(const SRKFileTime &) override { return true; }

protected:
    static bool ZeroTime(SRKFileTime & a_Time)
    {
        a_Time = SRKFileTime{0, 0};
        return true;
    }

    TSU64 m_DataOffset  = 0;
    TSU32 m_StoredSize  = 0;
    TSU32 m_DecodedSize = 0;
    bool  m_bReadable   = true;
};

#endif
