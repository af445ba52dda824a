#ifndef TS_FILESTREAM_H_INCLUDED
#define TS_FILESTREAM_H_INCLUDED

// Open files of the file-system module: every kind is a counted stream
// reached through IRKFileStream2.

#include "archivist/ts_bytearray.h"
#include "bedrock/kernel/ts_atomic.h"
#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkunknown.h"

class IRKFileMapping2;
class IRKCompressor2;
class CRKCompressor;
class CRKEncryptor;
class CRKPackedFile;
class CRKMemoryStream;

// {8C70F102-809D-42E0-A51D-3AB707ABC765}
constexpr RKGUID IID_IRKFileStream2 = {0x8C70F102, 0x809D, 0x42E0, {0xA5, 0x1D, 0x3A, 0xB7, 0x07, 0xAB, 0xC7, 0x65}};
// {79353A29-6456-40BF-888D-6AA2BBCA06EB}: answered by memory streams with the
// CRKMemoryStream object itself.
constexpr RKGUID IID_CRKMemoryStream = {0x79353A29, 0x6456, 0x40BF, {0x88, 0x8D, 0x6A, 0xA2, 0xBB, 0xCA, 0x06, 0xEB}};

class IRKFileStream2 : public virtual IRKUnknown
{
public:
    virtual TSU32             GetState()                                                                 = 0;
    virtual bool              GetFileInformation(SRKFileData & a_Data)                                   = 0;
    virtual IRKFileMapping2 * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size)             = 0;
    virtual bool              GetPosition(TSI64 & a_Position)                                            = 0;
    virtual bool              SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin)                          = 0;
    virtual TSU32             Read(void * a_pBuffer, TSU32 a_Size)                                       = 0;
    virtual TSU32             Write(const void * a_pBuffer, TSU32 a_Size)                                = 0;
    virtual bool              CompressFrom(IRKFileStream2 * a_pSource, IRKCompressor2 * a_pCompressor)   = 0;
    virtual bool              DecompressFrom(IRKFileStream2 * a_pSource, IRKCompressor2 * a_pCompressor) = 0;

protected:
    ~IRKFileStream2() = default;
};

class CRKStream : public CRKUnknown, public IRKFileStream2
{
public:
    CRKStream();

    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;
    TSU32 GetState() override;
    bool  CompressFrom(IRKFileStream2 * a_pSource, IRKCompressor2 * a_pCompressor) override;
    bool  DecompressFrom(IRKFileStream2 * a_pSource, IRKCompressor2 * a_pCompressor) override;

protected:
    TSU32 m_State;
};

// ---------------------------------------------------------------------------
// Memory streams
// ---------------------------------------------------------------------------

class CRKMemoryStream : public CRKStream
{
public:
    CRKMemoryStream();
    ~CRKMemoryStream() override;

    TSU32             QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;
    bool              GetFileInformation(SRKFileData & a_Data) override;
    IRKFileMapping2 * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size) override;
    bool              GetPosition(TSI64 & a_Position) override;
    bool              SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;
    TSU32             Read(void * a_pBuffer, TSU32 a_Size) override;
    TSU32             Write(const void * a_pBuffer, TSU32 a_Size) override;

    // Moves the position n bytes on, growing the stream when it passes the
    // end; the address at the old position, null beyond 31 bits.
    TSU8 * Reserve(TSU32 a_Size);
    // Moves the position n bytes on inside the stream; null past the end.
    TSU8 * Take(TSU32 a_Size);
    // Sets the length (a position beyond it is pulled back); false when the
    // memory cannot be had or the length passes 31 bits.
    bool SetSize(TSU32 a_Size);
    bool Encrypt(CRKEncryptor * a_pEncryptor);
    bool Decrypt(CRKEncryptor * a_pEncryptor);
    // The compressor's buffer forms on the whole array.
    bool CompressBuffer(const void * a_pData, TSU32 a_Size, CRKCompressor * a_pCompressor, TSU32 & a_CompressedSize);
    bool DecompressBuffer(const void * a_pData, TSU32 a_Size, CRKCompressor * a_pCompressor, TSU32 a_DecodedSize);

    TSU8 *         GetBuffer() { return m_Array.GetBuffer(); }
    TSU32          GetLength() const { return m_Array.GetLength(); }
    TSU32          GetCapacity() const { return m_Array.GetCapacity(); }
    TSU64          GetPositionValue() const { return m_Position; }
    CRKByteArray & AccessArray() { return m_Array; }

protected:
    CRKByteArray m_Array;
    TSU64        m_Position;
};

// The module's one shared stream: it lives for the process, its reference
// operations answer 1, and it is lent out under an atomic in-use flag.
class CRKStaticMemoryStream : public CRKMemoryStream
{
public:
    static constexpr TSU32 ms_InitialCapacity = 0xA00000;

    CRKStaticMemoryStream();

    TSU32 AddRef() override;
    TSU32 Release() override;

    // False when the stream is in use; otherwise takes it and empties it.
    bool LockShared();
    void UnlockShared();
    bool IsLockedShared() const;

private:
    bTAtomic<bool> m_bInUse;
};

// ---------------------------------------------------------------------------
// Physical streams
// ---------------------------------------------------------------------------

class CRKPhysicalFileStream : public CRKStream
{
public:
    CRKPhysicalFileStream();
    ~CRKPhysicalFileStream() override;

    bool              GetFileInformation(SRKFileData & a_Data) override;
    IRKFileMapping2 * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size) override;
    bool              GetPosition(TSI64 & a_Position) override;
    bool              SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;
    TSU32             Read(void * a_pBuffer, TSU32 a_Size) override;
    TSU32             Write(const void * a_pBuffer, TSU32 a_Size) override;

    virtual bool Attach(void * a_hFile);
    virtual bool Open(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
                      TSU32 a_Flags);
    virtual bool Close();

    // Reads at an offset of the file without using or moving the file
    // pointer, so that several threads may read through one handle at once
    // (the direct streams of a packed volume share its file). Loops like
    // Read until the count is in or the file ends; 0 when the read fails.
    TSU32 ReadAt(TSU64 a_Offset, void * a_pBuffer, TSU32 a_Size);

    void * GetHandle() const { return m_hFile; }

protected:
    void * m_hFile;
};

// Reads the whole file into memory at open; reads and seeks then work on the
// memory, the handle stays open for the file information.
class CRKPhysicalBufferedFileStream : public CRKPhysicalFileStream
{
public:
    CRKPhysicalBufferedFileStream();
    ~CRKPhysicalBufferedFileStream() override;

    IRKFileMapping2 * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size) override;
    bool              GetPosition(TSI64 & a_Position) override;
    bool              SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;
    TSU32             Read(void * a_pBuffer, TSU32 a_Size) override;
    TSU32             Write(const void * a_pBuffer, TSU32 a_Size) override;

    // Only open-existing with read access; refuses files of 2 GiB and more and
    // fails when the file cannot be read whole.
    bool Open(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
              TSU32 a_Flags) override;
    bool Close() override;

    CRKMemoryStream * GetMemoryStream() const { return m_pMemory; }
    TSU32             GetSize() const { return m_Size; }

private:
    CRKMemoryStream * m_pMemory;
    TSU64             m_Position;
    TSU32             m_Size;
};

// ---------------------------------------------------------------------------
// Packed streams
// ---------------------------------------------------------------------------

class CRKPackedFileStream : public CRKStream
{
public:
    CRKPackedFileStream();
    ~CRKPackedFileStream() override;

    bool  GetFileInformation(SRKFileData & a_Data) override;
    TSU32 Write(const void * a_pBuffer, TSU32 a_Size) override;

    virtual bool Open(CRKPackedFile * a_pFile, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
                      TSU32 a_Flags) = 0;

    CRKPackedFile * GetFile() const { return m_pFile; }

protected:
    void SetFile(CRKPackedFile * a_pFile);

    CRKPackedFile * m_pFile;
};

// The file's content decoded into memory at open.
class CRKPackedBufferedFileStream : public CRKPackedFileStream
{
public:
    CRKPackedBufferedFileStream();
    ~CRKPackedBufferedFileStream() override;

    IRKFileMapping2 * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size) override;
    bool              GetPosition(TSI64 & a_Position) override;
    bool              SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;
    TSU32             Read(void * a_pBuffer, TSU32 a_Size) override;

    bool Open(CRKPackedFile * a_pFile, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
              TSU32 a_Flags) override;

    CRKMemoryStream * GetMemoryStream() const { return m_pMemory; }
    TSU32             GetSize() const { return m_Size; }

private:
    CRKMemoryStream * m_pMemory;
    TSU64             m_Position;
    TSU32             m_Size;
};

// A stored (neither compressed nor scrambled) file read in place from the
// volume file.
//
// Every direct stream of a volume reads through the volume's one file
// stream, and each stream may be read on its own thread (loader threads, the
// file-access thread's callbacks). A read therefore never leaves the shared
// stream between a seek and a read: a volume file is read with positioned
// reads that do not touch its file pointer, and any other volume stream is
// sought and read under a lock chosen by that stream's address. The module lock
// is not taken: it would serialise reads with every tree operation, and
// listeners that run under it could take their own locks in the other order.
class CRKPackedDirectFileStream : public CRKPackedFileStream
{
public:
    CRKPackedDirectFileStream();
    ~CRKPackedDirectFileStream() override;

    IRKFileMapping2 * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size) override;
    bool              GetPosition(TSI64 & a_Position) override;
    bool              SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;
    TSU32             Read(void * a_pBuffer, TSU32 a_Size) override;

    bool Open(CRKPackedFile * a_pFile, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
              TSU32 a_Flags) override;

    IRKFileStream2 * GetVolumeStream() const { return m_pVolumeStream; }
    TSU64            GetBaseOffset() const { return m_BaseOffset; }
    TSU32            GetSize() const { return m_Size; }

private:
    void ReleaseAll();

    IRKFileStream2 * m_pVolumeStream;
    // The same object when the volume stream is a plain physical file
    // stream, which offers positioned reads; null otherwise. No reference of
    // its own.
    CRKPhysicalFileStream * m_pVolumeFile;
    TSU64                   m_BaseOffset;
    TSU64                   m_Position;
    TSU32                   m_Size;
};

#endif
