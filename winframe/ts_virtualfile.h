#ifndef TS_FXVIRTUALFILE_H_INCLUDED
#define TS_FXVIRTUALFILE_H_INCLUDED

// Virtual files, finds, mappings and streams: data by virtual path (such as
// '#K4:/data/...') through the file-system module, reached only through
// CFXVirtualFileSystem. Streams and mappings hold one reference each on the
// module's interface (copies share it and add one); a file pairs a path with
// a stream and answers by path while closed and from the stream while open;
// a find looks one entry ahead, so the caller advances, then examines the
// current entry, and stops after the advance that returned false.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"
#include "winframe/ts_filefind.h"
#include "winframe/ts_iostream.h"
#include "winframe_export.h"

class IRKFileStream2;
class IRKFileMapping2;
class CRKFindFile;
struct SRKAsynFileReadDesc;

class WINFRAME_EXPORT CFXVirtualFileMapping
{
public:
    explicit CFXVirtualFileMapping(IRKFileMapping2 * a_pMapping = nullptr);
    CFXVirtualFileMapping(const CFXVirtualFileMapping & a_Other);
    CFXVirtualFileMapping & operator=(const CFXVirtualFileMapping & a_Other);
    virtual ~CFXVirtualFileMapping();

    bool              IsOpen() const { return m_pMapping != nullptr; }
    IRKFileMapping2 * GetInterface() const { return m_pMapping; }
    void              Close();
    void *            MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size);
    bool              MapAlignedView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size, void ** a_ppView, void ** a_ppData);
    bool              UnmapView(const void * a_pView);

private:
    IRKFileMapping2 * m_pMapping;
};

// Reads are served from a read-ahead block of 64 KiB, so that value-by-value
// and line-by-line readers make one call into the module per block instead
// of one (and a seek back) per value or line. The block belongs to the
// module's stream, not to this object: every CFXVirtualFileStream holding
// the same interface (copies, copies of CFXVirtualFile, or objects made from
// the same pointer) shares one block and so one position, exactly as they
// share the module's stream.
//
// The block follows the physical stream's rules. Positions, seeks, writes,
// mappings and size queries see what they would see without it: a write, a
// seek other than a relative one that stays inside the block, and the last
// holder letting go first move the module's position back to the logical one
// and forget the block. What the block may hide are changes made to bytes
// already read ahead by another handle or a mapping view, until the block is
// used up or dropped; bytes added at the end are always seen. Streams that
// cannot seek back, and streams that handed out a read-write mapping, are
// read without a block. GetInterface drops the block before it hands out the
// module's stream, so a caller starting to work on the raw interface finds
// it at the logical position; reading through this object again while using
// the raw interface bypasses the block and mixes the two positions.
//
// A read that comes short while the position is still before the file's
// length, as the module reports it, is a read error, not the end of the
// file: it sets the stream's fail flag.
struct SFXVirtualReadAhead;

class WINFRAME_EXPORT CFXVirtualFileStream : public CFXIOStream
{
public:
    static constexpr TSU32 ReadAheadSize = 64 * 1024;

    explicit CFXVirtualFileStream(IRKFileStream2 * a_pStream = nullptr);
    CFXVirtualFileStream(const CFXVirtualFileStream & a_Other);
    CFXVirtualFileStream & operator=(const CFXVirtualFileStream & a_Other);
    ~CFXVirtualFileStream() override;

    using CFXIOStream::Read;
    using CFXIOStream::Write;

    bool Create(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
                TSU32 a_Flags, SRKAsynFileReadDesc * a_pDesc);
    bool IsOpen() const { return m_pStream != nullptr; }
    // True when closed, so that code waiting for readiness never hangs on a
    // stream that failed to open.
    bool IsReady() const;
    void Close();
    // The module's stream at the logical position (the block is dropped
    // first); no reference added.
    IRKFileStream2 * GetInterface() const;
    bool             GetFileInformation(SRKFileData & a_Data) const;

    TSU32 Read(void * a_pBuffer, TSU32 a_Bytes) const override;
    TSU32 Write(const void * a_pBuffer, TSU32 a_Bytes) override;
    bool  GetPosition(TSI64 & a_Position) const override;
    bool  SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;

    // Holds exactly one reference; empty when closed or refused.
    CFXVirtualFileMapping CreateMapping(ERKFileMapProtection a_Protection, TSU64 a_Size);

private:
    // Takes the interface (whose reference the caller has added) and joins
    // the block of every other holder of it.
    void Attach(IRKFileStream2 * a_pStream);

    IRKFileStream2 *      m_pStream;
    SFXVirtualReadAhead * m_pShared;
};

class WINFRAME_EXPORT CFXVirtualFile : public CFXIOStream
{
public:
    CFXVirtualFile();
    explicit CFXVirtualFile(const bCString & a_strPath);
    CFXVirtualFile(const CFXVirtualFileStream & a_Stream, const bCString & a_strPath);
    // Copies share the stream.
    CFXVirtualFile(const CFXVirtualFile & a_Other);
    CFXVirtualFile & operator=(const CFXVirtualFile & a_Other);
    ~CFXVirtualFile() override;

    using CFXIOStream::Read;
    using CFXIOStream::Write;

    bool                         Create(const bCString & a_strPath);
    void                         Destroy();
    bool                         Open(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                                      SRKAsynFileReadDesc * a_pDesc = nullptr);
    void                         Close() { m_Stream.Close(); }
    bool                         IsOpen() const { return m_Stream.IsOpen(); }
    bool                         IsReady() const { return m_Stream.IsReady(); }
    CFXVirtualFileStream &       GetStream() { return m_Stream; }
    const CFXVirtualFileStream & GetStream() const { return m_Stream; }

    TSU32 Read(void * a_pBuffer, TSU32 a_Bytes) const override;
    TSU32 Write(const void * a_pBuffer, TSU32 a_Bytes) override;
    bool  GetPosition(TSI64 & a_Position) const override;
    bool  SetPosition(TSI64 a_Offset, ERKFileSeek a_Origin) override;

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

    bCString GetVirtualRootPath() const;
    bCString GetPhysicalRootPath() const;
    bCString GetFileName() const;
    bCString GetFileTitleA() const;
    bCString GetFileTitle2() const { return GetFileTitleA(); }
    bCString GetFileExtension() const;
    bCString GetVirtualFilePath() const { return m_strPath; }
    bCString GetPhysicalFilePath() const;

    bool  GetFileTimes(SRKFileTime * a_pCreation, SRKFileTime * a_pModification, SRKFileTime * a_pLastAccess) const;
    bool  GetCreationTime(SRKFileTime & a_Time) const { return GetFileTimes(&a_Time, nullptr, nullptr); }
    bool  GetModificationTime(SRKFileTime & a_Time) const { return GetFileTimes(nullptr, &a_Time, nullptr); }
    bool  GetLastAccessTime(SRKFileTime & a_Time) const { return GetFileTimes(nullptr, nullptr, &a_Time); }
    TSU64 GetFileSize() const;

private:
    bool TestAttribute(TSU32 a_Bit) const;

    bCString             m_strPath;
    CFXVirtualFileStream m_Stream;
};

class WINFRAME_EXPORT CFXVirtualFileFind : public CFXFileFindBase
{
public:
    CFXVirtualFileFind();
    ~CFXVirtualFileFind() override;

    bool FindFile(const bCString & a_strPattern);
    // The folder's entries matching the mask ("*.*" when it is empty).
    bool FindFile(const bCString & a_strDirectory, const bCString & a_strMask);
    bool FindNext();
    void Close();

    bool IsVirtual() const { return TestAttribute(RKFILE_ATTRIBUTE_VIRTUAL); }
    bool IsPacked() const { return TestAttribute(RKFILE_ATTRIBUTE_PACKED); }
    bool IsCached() const { return TestAttribute(RKFILE_ATTRIBUTE_CACHED); }
    bool IsPhysical() const { return !IsPacked() && !IsVirtual(); }

    bCString GetVirtualRootPath() const { return m_strRootPath; }
    bCString GetPhysicalRootPath() const;
    bCString GetFileNameA() const { return GetCurrentName(); }
    bCString GetFileTitleA() const;
    bCString GetFileExtensionA() const;
    bCString GetVirtualFilePath() const { return GetCurrentRootedName(); }
    bCString GetPhysicalFilePath() const;

private:
    CRKFindFile * m_pFind;
};

#endif
