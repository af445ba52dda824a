#ifndef TS_FXPHYSICALFILE_H_INCLUDED
#define TS_FXPHYSICALFILE_H_INCLUDED

// Physical files, finds, mappings and streams: the operating system's files by
// physical path through Corekit, without the file-system module.
//
// Handles are owned: a stream or mapping closes its handle when it is closed,
// replaced or destroyed, and never shares it. A CFXPhysicalFile pairs a path
// with a stream; it is closed (queries go to the file system by path) or open
// (queries go to the stream). Copying a file copies only its path.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"
#include "winframe/ts_filefind.h"
#include "winframe/ts_iostream.h"
#include "winframe_export.h"

// Reads are served from a read-ahead block of 64 KiB, so that value-by-value
// and line-by-line readers make one system call per block; positions, seeks
// and writes account for the bytes read ahead, and a seek that stays inside
// the block costs no system call. Code that works on the raw handle
// (GetHandle) bypasses the block.
class WINFRAME_EXPORT CFXPhysicalFileStream : public CFXIOStream
{
public:
    static constexpr TSU32 ReadAheadSize = 64 * 1024;

    CFXPhysicalFileStream();
    explicit CFXPhysicalFileStream(void * a_hFile);
    CFXPhysicalFileStream(const CFXPhysicalFileStream &)             = delete;
    CFXPhysicalFileStream & operator=(const CFXPhysicalFileStream &) = delete;
    ~CFXPhysicalFileStream() override;

    using CFXIOStream::Read;
    using CFXIOStream::Write;

    bool   Create(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
                  TSU32 a_Flags);
    bool   IsOpen() const;
    void   Close();
    void * GetHandle() const { return m_hFile; }
    bool   GetFileInformation(SRKFileData & a_Data) const;

    TSU32 Read(void * a_pBuffer, TSU32 a_Bytes) const override;
    TSU32 Write(const void * a_pBuffer, TSU32 a_Bytes) override;
    bool  GetPosition(TSI64 & a_Position) const override;
    bool  SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;

    // A mapping of the file (size 0: the whole file); the raw mapping handle,
    // owned by the caller (see CFXPhysicalFileMapping), or null. A refusal
    // shows nothing.
    void * CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size);

private:
    // Moves the system's position back to the logical one and forgets the
    // bytes read ahead.
    bool DropReadAhead() const;

    void *         m_hFile;
    mutable char * m_pReadAhead = nullptr;
    mutable TSU32  m_ReadPos    = 0;
    mutable TSU32  m_ReadEnd    = 0;
};

class WINFRAME_EXPORT CFXPhysicalFileMapping
{
public:
    explicit CFXPhysicalFileMapping(void * a_hMapping = nullptr);
    CFXPhysicalFileMapping(const CFXPhysicalFileMapping &)             = delete;
    CFXPhysicalFileMapping & operator=(const CFXPhysicalFileMapping &) = delete;
    virtual ~CFXPhysicalFileMapping();

    bool   IsOpen() const { return m_hMapping != nullptr; }
    void   Close();
    void * GetInterface() const { return m_hMapping; }
    // Access mask FILE_MAP_*; null on failure, which shows nothing.
    void * MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size);
    bool   UnmapView(const void * a_pView);

private:
    void * m_hMapping;
};

class WINFRAME_EXPORT CFXPhysicalFile : public CFXIOStream
{
public:
    CFXPhysicalFile();
    explicit CFXPhysicalFile(const bCString & a_strPath);
    // Copies take only the path; the copy is closed.
    CFXPhysicalFile(const CFXPhysicalFile & a_Other);
    CFXPhysicalFile & operator=(const CFXPhysicalFile & a_Other);
    ~CFXPhysicalFile() override;

    using CFXIOStream::Read;
    using CFXIOStream::Write;

    // Closes and sets the path; always true.
    bool Create(const bCString & a_strPath);
    // Closes and empties the path.
    void Destroy();
    bool Open(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags);
    void Close() { m_Stream.Close(); }
    bool IsOpen() const { return m_Stream.IsOpen(); }

    TSU32 Read(void * a_pBuffer, TSU32 a_Bytes) const override;
    TSU32 Write(const void * a_pBuffer, TSU32 a_Bytes) override;
    bool  GetPosition(TSI64 & a_Position) const override;
    bool  SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;

    // Open: from the stream (all ones when that fails); closed: by path.
    TSU32 GetAttributes() const;
    bool  MatchesMask(TSU32 a_Mask) const;
    bool  Exists() const;
    bool  IsReadOnly() const { return TestAttribute(0x1); }
    bool  IsHidden() const { return TestAttribute(0x2); }
    bool  IsSystem() const { return TestAttribute(0x4); }
    bool  IsDirectory() const { return TestAttribute(0x10); }
    bool  IsArchived() const { return TestAttribute(0x20); }
    bool  IsTemporary() const { return TestAttribute(0x100); }
    bool  IsCompressed() const { return TestAttribute(0x800); }
    bool  IsEncrypted() const { return TestAttribute(0x4000); }
    bool  IsDeleted() const { return TestAttribute(RKFILE_ATTRIBUTE_DELETED); }
    bool  IsVirtual() const { return TestAttribute(RKFILE_ATTRIBUTE_VIRTUAL); }
    bool  IsPacked() const { return TestAttribute(RKFILE_ATTRIBUTE_PACKED); }
    bool  IsCached() const { return TestAttribute(RKFILE_ATTRIBUTE_CACHED); }
    // Neither packed nor virtual; also true for a path that does not exist.
    bool IsPhysical() const { return !IsPacked() && !IsVirtual(); }

    bCString GetPhysicalRootPath() const;
    bCString GetFileName() const;
    bCString GetFileTitleA() const;
    bCString GetFileTitle2() const;
    bCString GetFileExtension() const;
    bCString GetPhysicalFilePath() const { return m_strPath; }

    bool  GetFileTimes(SRKFileTime * a_pCreation, SRKFileTime * a_pModification, SRKFileTime * a_pLastAccess) const;
    bool  GetCreationTime(SRKFileTime & a_Time) const { return GetFileTimes(&a_Time, nullptr, nullptr); }
    bool  GetModificationTime(SRKFileTime & a_Time) const { return GetFileTimes(nullptr, &a_Time, nullptr); }
    bool  GetLastAccessTime(SRKFileTime & a_Time) const { return GetFileTimes(nullptr, nullptr, &a_Time); }
    TSU64 GetFileSize() const;

private:
    bool TestAttribute(TSU32 a_Bit) const;

    bCString              m_strPath;
    CFXPhysicalFileStream m_Stream;
};

class WINFRAME_EXPORT CFXPhysicalFileFind : public CFXFileFindBase
{
public:
    CFXPhysicalFileFind();
    ~CFXPhysicalFileFind() override;

    // Starts a find on the pattern as given; the root path becomes the
    // pattern's folder.
    bool FindFile(const bCString & a_strPattern);
    // The folder's entries matching the mask ("*.*" when it is empty).
    bool FindFile(const bCString & a_strDirectory, const bCString & a_strMask);
    // Advances to the entry fetched last and fetches the next one: the caller
    // examines the current entry after every call and stops after the call
    // that returned false.
    bool FindNext();
    void Close();

    bCString GetPhysicalRootPath() const { return m_strRootPath; }
    bCString GetPhysicalFilePath() const { return GetCurrentRootedName(); }
    bCString GetFileName() const { return GetCurrentName(); }
    bCString GetFileTitleA() const;
    bCString GetFileExtension() const;

private:
    void * m_hFind;
};

#endif
