#ifndef TS_PACKEDFOLDER_H_INCLUDED
#define TS_PACKEDFOLDER_H_INCLUDED

// The directory of a packed volume as nodes: packed folders, and packed files
// in two forms for mounted volumes (complete: every field of the record;
// sparse: only what finding and reading need), plus the proxy file that
// stands for a physical file while a new volume is built. Folder operations
// take single names: the volume has already found the folder.

#include "archivist/ts_packedfile.h"

struct SRKPackEntry;
class CRKPackDirectory;
class CRKPackedVolume;

// The open flag with which a stored (plain) entry is read in place from the
// volume file instead of being decoded into memory.
constexpr TSU32 RK_PACK_FLAG_DIRECT = 0x80000;
// Mount flags of packed volumes.
constexpr TSU32 RK_PACK_MOUNT_SPARSE   = 1;
constexpr TSU32 RK_PACK_MOUNT_BUFFERED = 2;

class CRKPackedFolder : public CRKFolder
{
public:
    CRKPackedFolder();

    bCString GetPhysicalPath() override;
    TSU32    GetAttributes() override;
    bool     GetCreationTime(SRKFileTime & a_Time) override;
    bool     GetLastWriteTime(SRKFileTime & a_Time) override;
    bool     GetLastAccessTime(SRKFileTime & a_Time) override;
    bool     GetFindData(SRKFileFind & a_Find) override;
    bool     SetAttributes(TSU32 a_Attributes) override;
    bool     SetCreationTime(const SRKFileTime & a_Time) override;
    bool     SetLastWriteTime(const SRKFileTime & a_Time) override;
    bool     SetLastAccessTime(const SRKFileTime & a_Time) override;
    bool     EnableCaching() override;
    bool     DisableCaching() override;
    bool     IsValidName(const bCString & a_strName) override;

    // This folder's own record: name and 28-byte block (the root alone may
    // be nameless). The child count and the children are not part of it.
    bool ReadEntry(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount) override;
    bool WriteEntry(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress) override;
    // Every child's content in child order; false at the first failure.
    bool WriteContent(IRKFileStream2 * a_pOut, CRKMemoryStream * a_pScratch, TSU64 & a_Position, TSU32 & a_DataSize,
                      IRKPackProgress * a_pProgress) override;
    // The records of this folder and everything below it, read one by one:
    // the stream is left just after them. The children read before a
    // failure stay attached. Files are sparse with mount flag bit 0.
    bool ReadTree(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount, TSU32 a_MountFlags) override;
    bool WriteTree(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress) override;

    CRKPackedFolder * AsPackedFolder() override;
    bool              CreateDirectory(const bCString & a_strName) override;
    bool              RemoveDirectory(const bCString & a_strName) override;
    TSU32             GetFileAttributes(const bCString & a_strName) override;
    IRKFileStream2 *  CreateFile(const bCString & a_strName, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                 TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered) override;
    bool              CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool              MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool              DeleteFile(const bCString & a_strName) override;
    CRKFindFile *     FindFirst(const bCString & a_strMask, SRKFileFind & a_Find, CRKFindFile * a_pReuse) override;
    bool              FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find) override;

    // A proxy file for a physical source, linked as the first child. False
    // when the name is taken or invalid, or the source cannot be read (unless
    // the file is added as deleted).
    virtual bool AddProxyFile(const bCString & a_strName, const bCString & a_strPhysicalPath, TSU32 a_Attributes,
                              TSU32 a_Encryption, TSU32 a_Compression);

    // Replaces the children with the checked entries below a_Folder of a
    // directory read from a volume.
    bool BuildFrom(const CRKPackDirectory & a_Directory, TSU32 a_Folder, TSU32 a_MountFlags);
    // Adds this folder's subtree below a_Folder of a directory to be written;
    // false when a file cannot be written again (content of a mounted volume).
    bool CollectInto(CRKPackDirectory & a_Directory, TSU32 a_Folder, std::vector<CRKNode *> * a_pNodes);
    void SetFromEntry(const SRKPackEntry & a_Entry);
    // The record's times and attributes, the name kept.
    void SetRecord(const SRKPackEntry & a_Entry);

private:
    // The child count and the children of this folder's record.
    bool ReadChildren(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount, TSU32 a_MountFlags, TSU64 a_DirectoryStart,
                      TSU32 a_Depth);

    SRKFileTime m_CreationTime;
    SRKFileTime m_LastAccessTime;
    SRKFileTime m_LastWriteTime;
    TSU32       m_Attributes;
};

// A file with every field of its record.
class CRKCompletePackedFile : public CRKPackedFile
{
public:
    CRKCompletePackedFile();

    TSU32 GetAttributes() override;
    bool  GetCreationTime(SRKFileTime & a_Time) override;
    bool  GetLastWriteTime(SRKFileTime & a_Time) override;
    bool  GetLastAccessTime(SRKFileTime & a_Time) override;
    bool  GetFindData(SRKFileFind & a_Find) override;
    bool  SetAttributes(TSU32 a_Attributes) override;
    bool  SetCreationTime(const SRKFileTime & a_Time) override;
    bool  SetLastWriteTime(const SRKFileTime & a_Time) override;
    bool  SetLastAccessTime(const SRKFileTime & a_Time) override;

    TSU32            GetEncryption() override { return m_Encryption; }
    TSU32            GetCompression() override { return m_Compression; }
    IRKFileStream2 * GetVolumeStream() override;

    // The file's record: name, data offset and 44-byte block.
    bool ReadEntry(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount) override;
    bool WriteEntry(IRKFileStream2 * a_pOut, TSI32 & a_ByteCount, IRKPackProgress * a_pProgress) override;

    void SetFromEntry(const SRKPackEntry & a_Entry);
    void FillEntry(SRKPackEntry & a_Entry) const;
    // The stored attributes, without the bits the codes add.
    TSU32 GetStoredAttributes() const { return m_Attributes; }

protected:
    SRKFileTime m_CreationTime;
    SRKFileTime m_LastAccessTime;
    SRKFileTime m_LastWriteTime;
    TSU32       m_Attributes;
    TSU32       m_Encryption;
    TSU32       m_Compression;
};

class CRKCompletePackedContentFile : public CRKCompletePackedFile
{
public:
    bCString          GetPhysicalPath() override;
    bool              EnableCaching() override;
    bool              DisableCaching() override;
    IRKFileStream2 *  CreateStream(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                                   bool a_bBuffered) override;
    CRKMemoryStream * LoadContent() override;
};

// Stands for a physical file while a volume is built; it cannot be opened.
class CRKPackedProxyFile : public CRKCompletePackedFile
{
public:
    bCString GetPhysicalPath() override;

    bool Init(const bCString & a_strName, const bCString & a_strPhysicalPath, TSU32 a_Attributes, TSU32 a_Encryption,
              TSU32 a_Compression);
    const bCString & GetSourcePath() const { return m_strSourcePath; }
    // Stores the coded content of the source at a_Position of the output
    // (nothing for a deleted file or an empty source) and records where it
    // went; the position and the data size grow by the bytes written.
    bool WriteContent(IRKFileStream2 * a_pOut, CRKMemoryStream * a_pScratch, TSU64 & a_Position, TSU32 & a_DataSize,
                      IRKPackProgress * a_pProgress) override;
    // After a volume was written: where the content went.
    void SetStored(TSU64 a_DataOffset, TSU32 a_StoredSize, TSU32 a_DecodedSize);

private:
    bCString m_strSourcePath;
};

// A file that keeps only where its content lies and its attributes (with the
// encrypted and compressed bits of its codes); times read as zero.
class CRKSparsePackedFile : public CRKPackedFile
{
public:
    CRKSparsePackedFile();

    TSU32 GetAttributes() override;
    bool  GetFindData(SRKFileFind & a_Find) override;
    bool  SetAttributes(TSU32 a_Attributes) override;

    TSU32            GetEncryption() override;
    TSU32            GetCompression() override;
    IRKFileStream2 * GetVolumeStream() override;

    // Reads a whole file record but keeps only where the content lies and
    // the attributes with the codes folded in; it writes no record.
    bool ReadEntry(IRKFileStream2 * a_pIn, TSI32 & a_ByteCount) override;

    void SetFromEntry(const SRKPackEntry & a_Entry);

protected:
    TSU32 m_Attributes;
};

class CRKSparsePackedContentFile : public CRKSparsePackedFile
{
public:
    bCString          GetPhysicalPath() override;
    bool              EnableCaching() override;
    bool              DisableCaching() override;
    IRKFileStream2 *  CreateStream(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags,
                                   bool a_bBuffered) override;
    CRKMemoryStream * LoadContent() override;
};

#endif
