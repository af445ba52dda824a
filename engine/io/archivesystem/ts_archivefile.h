#ifndef TS_ARCHIVEFILE_H_INCLUDED
#define TS_ARCHIVEFILE_H_INCLUDED

// eCArchiveFile: the engine's file object, a two-way byte stream over one
// file of the virtual file system (or a physical path). A file opened with
// header processing carries the archive header and, in its trailer, one
// table of every string written through it, so that the body holds each
// string as a 16-bit index (ts_archivefileformat.h). A file without the
// magic reads as a plain stream from its first byte ("legacy mode").
//
// Open modes: 0 and 3 read an existing file; 1 and 2 create (replace) the
// file for reading and writing; anything above 3 fails. OpenLazy opens with
// an asynchronous-read descriptor (1 and 2 create for writing only) and
// never touches a header; with postOpen false Open and OpenFromHandle do not
// either. OpenFromStream works over a caller's stream (a memory stream, for
// data that never lives in a file).
//
// A damaged file fails its open with a fault error naming the file: a magic
// without its trailer guard, a trailer outside the file, a string table that
// does not fit the bytes left. An index beyond the table reads as the empty
// string and marks the stream failed. A writer refuses a 65,537th distinct
// string and a string longer than 65,535 bytes (nothing is written for it),
// and a file that would end at 4 GiB or beyond; Close then reports failure,
// and whatever was written before stays a readable file.
//
// Bytes move through a block of the archive file's own: reads take the
// stream's bytes a block at a time and hand them out from memory, writes
// gather in the block until it is full, the position leaves it or the file
// is closed, so the stream underneath sees block-sized transfers instead of
// one call per value. The block is the stream base's window, so a typed
// value that fits it is copied without a call. A seek inside the block (a
// size frame patched after its data) stays in memory. A write error of the stream shows when the
// block is passed on: Close then reports failure. GetHandle's stream is the
// file's own; reading it beside the archive file sees the position of the
// block's end, not the archive file's.
//
// Copying an archive file copies only its path, never an open state; an
// archive file is used by one thread at a time.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"
#include "winframe/ts_virtualfile.h"

class IRKFileStream2;
struct SRKAsynFileReadDesc;

enum bEArchiveFileAccessMode : TSI32
{
    bEArchiveFileAccessMode_Read         = 0, // an existing file, for reading
    bEArchiveFileAccessMode_Write        = 1, // created or replaced, read and write
    bEArchiveFileAccessMode_ReadWrite    = 2, // the same as 1
    bEArchiveFileAccessMode_ReadExisting = 3  // the same as 0
};

class ENGINE_EXPORT eCArchiveFile : public bCIOStream
{
public:
    // Access flags while open.
    enum eEAccess : TSU32
    {
        eEAccess_None  = 0,
        eEAccess_Read  = 1,
        eEAccess_Write = 2
    };

public:
    eCArchiveFile();
    explicit eCArchiveFile(bCString const & a_strPath);
    // Only the path is copied; the copy is closed.
    eCArchiveFile(eCArchiveFile const & a_Source);
    eCArchiveFile & operator=(eCArchiveFile const & a_Source);
    // Closes the file (writing its trailer when it was written).
    ~eCArchiveFile() override;

public:
    using bCIOStream::Read;
    using bCIOStream::Write;

    // Closes and forgets the current file, then takes the path; the file
    // itself is not touched. Always true.
    TSBool Create(bCString const & a_strPath);
    // Close, then forget the path.
    void Destroy();
    void Clear() { Destroy(); }

    TSBool IsValid() const { return !m_File.GetVirtualFilePath().IsEmpty(); }
    TSBool IsOpen() const { return m_u32Access != eEAccess_None; }
    TSBool IsOpenForWrite() const { return (m_u32Access & eEAccess_Write) != 0; }
    TSBool IsInLegacyMode() const { return m_pStringTable == nullptr; }

    // False for an empty path, a mode above 3, a file that cannot be opened
    // and a damaged archive (reported); the file then stays closed.
    TSBool Open(bEArchiveFileAccessMode a_enuMode, TSBool a_bPostOpen = TSTrue);
    TSBool OpenLazy(SRKAsynFileReadDesc * a_pDesc, bEArchiveFileAccessMode a_enuMode);
    // Reads the module's stream (a reference is taken) under the file's
    // path, which must be set.
    TSBool OpenFromHandle(IRKFileStream2 * a_pStream, TSBool a_bPostOpen = TSTrue);
    // Works over the caller's stream from its start; the stream must outlive
    // the open state: modes 1 and 2 write a new archive into it (an empty
    // stream), 0 and 3 read one from it.
    // Without a path the stream is named "<stream>" in reports.
    TSBool OpenFromStream(CFXIOStream & a_Stream, bEArchiveFileAccessMode a_enuMode, TSBool a_bPostOpen = TSTrue);
    // Header processing; false (after a fault report) for a damaged archive.
    TSBool PostOpen(TSBool a_bProcessHeader);
    // Writes the trailer of a file written in table mode, frees the table and
    // closes. False when the file was not open or when a write was refused
    // or failed since it was opened (the report was made then).
    TSBool Close();

    // --- the stream -------------------------------------------------------------------

    TSU32 Read(bCString & a_strValue) override;
    // In table mode the table's string, not a copy.
    bCString const & ReadStringRef(bCString & a_strBuffer) override;
    // In table mode the table, with the number it was given when made.
    bTObjArray<bCString> const * GetStringTable(TSU32 & a_u32TableSerial) const override;
    TSU32                        Read(void * a_pDestination, TSU32 a_u32Count) override;
    TSU32                        Write(bCString const & a_strValue) override;
    TSU32                        Write(void const * a_pSource, TSU32 a_u32Count) override;
    TSI64                        GetRemainingSize() const override;
    TSI64                        GetPosition() const override;
    // Modes 0 from the start, 1 from the current position, 2 from the end;
    // any other mode gives false.
    TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) override;

    // --- the file ----------------------------------------------------------------------

    // A closed file named by a physical path is asked on the disk, one of
    // the volume through the file system. 0xFFFFFFFF: no such file.
    TSU32  GetAttributes() const;
    TSBool MatchesMask(TSU32 a_u32Mask) const;
    TSBool Exists() const;
    TSBool IsReadOnly() const { return TestAttribute(0x1); }
    TSBool IsHidden() const { return TestAttribute(0x2); }
    TSBool IsSystem() const { return TestAttribute(0x4); }
    TSBool IsArchived() const { return TestAttribute(0x20); }
    TSBool IsTemporary() const { return TestAttribute(0x100); }
    TSBool IsCompressed() const { return TestAttribute(0x800); }
    TSBool IsEncrypted() const { return TestAttribute(0x4000); }
    TSBool IsDeleted() const { return TestAttribute(RKFILE_ATTRIBUTE_DELETED); }
    TSBool IsVirtual() const { return TestAttribute(RKFILE_ATTRIBUTE_VIRTUAL); }
    TSBool IsPacked() const { return TestAttribute(RKFILE_ATTRIBUTE_PACKED); }
    TSBool IsCached() const { return TestAttribute(RKFILE_ATTRIBUTE_CACHED); }
    // Neither packed nor virtual.
    TSBool           IsPhysical() const { return !IsPacked() && !IsVirtual(); }
    TSU64            GetFileSize() const;
    IRKFileStream2 * GetHandle() const;
    // The modification time; empty (0) when it cannot be read.
    bCDateTime GetFileTime() const;
    TSBool     GetModificationTime(bCDateTime & a_Time) const;

    // Paths. Name with extension, name without extension (base name and
    // title), extension with its dot, the whole path, the file's folder.
    bCString GetFileName() const { return m_File.GetFileName(); }
    void     GetFileName(bCString & a_strOut) const { a_strOut = GetFileName(); }
    bCString GetFileBaseName() const { return m_File.GetFileTitleA(); }
    void     GetFileBaseName(bCString & a_strOut) const { a_strOut = GetFileBaseName(); }
    bCString GetFileTitleA() const { return m_File.GetFileTitleA(); }
    bCString GetFileExtension() const { return m_File.GetFileExtension(); }
    void     GetFileExtension(bCString & a_strOut) const { a_strOut = GetFileExtension(); }
    bCString GetFilePath() const { return m_File.GetVirtualFilePath(); }
    void     GetFilePath(bCString & a_strOut) const { a_strOut = GetFilePath(); }
    bCString GetVirtualFilePath() const { return m_File.GetVirtualFilePath(); }
    bCString GetRootPath() const { return m_File.GetVirtualRootPath(); }
    void     GetRootPath(bCString & a_strOut) const { a_strOut = GetRootPath(); }
    bCString GetFileDir() const { return m_File.GetVirtualRootPath(); }
    bCString GetVirtualRootPath() const { return m_File.GetVirtualRootPath(); }
    bCString GetPhysicalFilePath() const;
    bCString GetPhysicalRootPath() const;
    TSBool   GetPhysicalPath(bCString & a_strOut) const;

    // The strings of the table while open in table mode (null in legacy mode).
    bTObjArray<bCString> const * GetStringTable() const { return m_pStringTable; }

private:
    struct SStringIndex;

    // The bytes the block holds; a transfer at least this long bypasses it.
    static constexpr TSU32 ms_u32BlockSize = 64 * 1024;

    // The block: nothing in it, bytes read ahead, or bytes not yet written.
    enum eEBlock : TSU32
    {
        eEBlock_Empty,
        eEBlock_Reading,
        eEBlock_Writing
    };

    // Passes written bytes on and empties the block; the stream then stands
    // at the archive file's position. False when the stream took less.
    TSBool FlushBlock() const;
    // The position of the archive file, whatever the block holds.
    TSI64 GetBlockPosition() const { return m_i64BlockStart + GetBlockCursor(); }
    void  ForgetBlock();
    // The archive file's position in the block: the window's next byte.
    TSU32 GetBlockCursor() const
    {
        if (m_enuBlock == eEBlock_Reading)
            return static_cast<TSU32>(GetReadWindowNext() - m_pcBlock);
        if (m_enuBlock == eEBlock_Writing)
            return static_cast<TSU32>(GetWriteWindowNext() - m_pcBlock);
        return 0;
    }
    // The bytes of the block that hold data: while writing, at least up to
    // the cursor.
    TSU32 GetBlockFill() const
    {
        if (m_enuBlock != eEBlock_Writing)
            return m_u32BlockFill;
        TSU32 const u32Cursor = GetBlockCursor();
        return u32Cursor > m_u32BlockFill ? u32Cursor : m_u32BlockFill;
    }
    // Puts the cursor at a_u32Cursor (at most the fill) and the window there.
    void SetBlockCursor(TSU32 a_u32Cursor) const
    {
        auto * pThis = const_cast<eCArchiveFile *>(this);
        if (m_enuBlock == eEBlock_Reading)
            pThis->SetReadWindow(m_pcBlock + a_u32Cursor, m_pcBlock + m_u32BlockFill);
        else if (m_enuBlock == eEBlock_Writing)
        {
            // The bytes written up to the old cursor stay in the fill.
            m_u32BlockFill = GetBlockFill();
            pThis->SetWriteWindow(m_pcBlock, m_pcBlock + a_u32Cursor, m_pcBlock + ms_u32BlockSize);
        }
    }
    // The block takes a state, with its cursor at its start; the window
    // follows.
    void SetBlock(eEBlock a_enuBlock, TSU32 a_u32Fill) const;

    TSBool TestAttribute(TSU32 a_u32Bit) const;
    // Named by a path outside the volume (no '#' first), and closed.
    TSBool IsClosedPhysical() const;
    TSBool BeginOpen(bEArchiveFileAccessMode a_enuMode);
    TSBool FinishOpen(TSU32 a_u32Access, TSBool a_bPostOpen);
    TSBool ReadHeader();
    TSBool WriteTrailer();
    // In table mode: reads a string's index and gives the table's string;
    // null, with the stream failed, when the index is short or lies beyond
    // the table.
    bCString const * ReadTableString(TSU32 & a_u32Read);
    void             FreeTables();
    // A damaged archive met while opening, and any other refusal.
    void     ReportBroken(char const * a_pcWhat, TSI32 a_iLine);
    void     ReportFault(char const * a_pcFunction, char const * a_pcWhat, TSI32 a_iLine);
    bCString GetReportName() const;

    CFXVirtualFile         m_File;
    CFXIOStream *          m_pStream; // the stream in use while open: the file's or the caller's
    TSU32                  m_u32Access;
    bTObjArray<bCString> * m_pStringTable;   // null: legacy mode
    TSU32                  m_u32TableSerial; // the table's own number (GetStringTable)
    SStringIndex *         m_pStringIndex;   // only while writing
    TSBool                 m_bWriteRefused;  // a write was refused or failed since the open
    TSBool                 m_bBadIndexReported;
    // The block, made at the first transfer and freed at Close. Reading:
    // bytes [0, fill) came from the stream at m_i64BlockStart, which stands
    // at their end; the read window runs from the cursor to the fill.
    // Writing: bytes [0, fill) go to the stream at m_i64BlockStart, where it
    // stands; the write window runs from the cursor to the block's end, and
    // the fill grows to the cursor when the cursor next moves or is read.
    // The bytes from the block's start to the cursor are the window's written
    // ones: a size frame patches its slot there as a seek back would.
    // The cursor is the archive file's position in the block (at most fill).
    mutable char *  m_pcBlock;
    mutable eEBlock m_enuBlock;
    mutable TSI64   m_i64BlockStart;
    mutable TSU32   m_u32BlockFill;
    mutable TSI64   m_i64ReadLength; // a file opened for reading only: its length once known, else -1
};

#endif
