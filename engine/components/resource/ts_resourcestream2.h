#ifndef TS_RESOURCESTREAM2_H_INCLUDED
#define TS_RESOURCESTREAM2_H_INCLUDED

// The streams between the resource kinds and their files.
//
// eCResourceInputStream2 reads a window of a file (the data block of a
// compiled file, or a whole raw source file) through a read-only mapping,
// made on first use, so a kind may also use the mapped bytes in place
// (GetBuffer, GetReadPointer). Positions count from the window's start;
// reads are clamped to the window and a seek must land inside it. A window
// that does not lie inside the file is never mapped: the buffer stays null.
//
// eCResourceOutputStream2 is the growable memory block a kind writes its
// data block into.

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"
#include "winframe/ts_virtualfile.h"

class ENGINE_EXPORT eCResourceInputStream2 : public bCIStream
{
public:
    eCResourceInputStream2();
    eCResourceInputStream2(CFXVirtualFile & a_File, TSU32 a_u32DataOffset, TSU32 a_u32DataSize,
                           TSU32 a_u32DataRevision);
    // Two streams would share one mapped view and unmap it twice.
    eCResourceInputStream2(eCResourceInputStream2 const &)             = delete;
    eCResourceInputStream2 & operator=(eCResourceInputStream2 const &) = delete;
    ~eCResourceInputStream2() override;

public:
    using bCIStream::Read;
    TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override;
    TSI64 GetRemainingSize() const override;

    virtual TSI64  GetPosition() const;
    virtual TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode);

public:
    // Opens the whole file at a_strPath for shared reading (a raw source).
    bool Open(bCString const & a_strPath);
    void Close();

    void const * GetBuffer();
    void         ReleaseBuffer();
    void const * GetReadPointer();

    TSU32 GetDataOffset() const { return m_u32DataOffset; }
    TSU32 GetDataSize() const { return m_u32DataSize; }
    TSU32 GetDataRevision() const { return m_u32DataRevision; }

    bCString GetFilePath() const;
    bCString GetFileName() const;
    bCString GetFileExtension() const;
    // The file's title before its first '%', and the part from it on ("stone%_2d.wav": "stone", "%_2d").
    bCString GetFileTitleA() const;
    bCString GetPassiveNamePart() const;

    SRKFileTime GetFileTime() const;
    TSU64       GetSize() const;

private:
    CFXVirtualFile        m_File;
    CFXVirtualFileMapping m_Mapping;
    TSU8 const *          m_pBuffer         = nullptr;
    void *                m_pView           = nullptr;
    TSU32                 m_u32DataOffset   = 0;
    TSU32                 m_u32DataSize     = 0;
    TSI64                 m_i64Position     = 0;
    TSU32                 m_u32DataRevision = 0;
};

class ENGINE_EXPORT eCResourceOutputStream2 : public bCMemoryStream
{
public:
    eCResourceOutputStream2();
    ~eCResourceOutputStream2() override;
};

#endif
