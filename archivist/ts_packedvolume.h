#ifndef TS_PACKEDVOLUME_H_INCLUDED
#define TS_PACKEDVOLUME_H_INCLUDED

// A packed volume object stands for one ".pak" file. Mounted, it is read-only:
// its directory becomes a tree of packed folders and files under one nameless
// root folder, and files inside it open as streams over the volume file.
// Made through the module's CreatePackFile, it starts empty, collects folders
// and proxy files for physical sources, and writes a new volume file.
//
// Several volumes mounted at one virtual folder stand in a chain: lookups ask
// the newest volume first, so later volumes override earlier ones (a deleted
// entry in a newer volume gives no stream, and opening falls through to the
// older ones), and a find reports each path once, from the volume a lookup
// would choose.

#include "archivist/ts_packformat.h"
#include "archivist/ts_system.h"

class CRKPhysicalFileStream;
class CRKPackedFolder;

// {86C27761-08EB-4A9F-A080-BB362F3B1176}
constexpr RKGUID IID_IRKPackedVolume2 = {0x86C27761, 0x08EB, 0x4A9F, {0xA0, 0x80, 0xBB, 0x36, 0x2F, 0x3B, 0x11, 0x76}};

class IRKPackedVolume2 : public virtual IRKUnknown
{
public:
    // Parents are added before their children.
    virtual bool AddFolder(const bCString & a_strPath, const SRKFileData & a_Data) = 0;
    // A proxy for a physical file; fails before its folder exists.
    virtual bool AddFile(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Attributes,
                         TSU32 a_Encryption, TSU32 a_Compression)                       = 0;
    virtual bool Save(const bCString & a_strPackFile, const SRKPackOptions & a_Options) = 0;
    // Not owned; called while the volume is written.
    virtual void SetProgressCallback(IRKPackProgress * a_pProgress) = 0;

protected:
    ~IRKPackedVolume2() = default;
};

class CRKPackedVolume : public CRKVolume, public IRKPackedVolume2
{
public:
    CRKPackedVolume();
    ~CRKPackedVolume() override;

    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;

    bCString GetPhysicalPath() override;

    // A volume mounted without RK_PACK_MOUNT_BUFFERED opens its files direct.
    IRKFileStream2 * CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered) override;
    CRKFindFile *    FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse) override;
    bool             FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find) override;
    // The deepest packed folder below the root for the path, and the rest.
    CRKFolder * Resolve(const bCString & a_strPath, bCString & a_strRest) const override;

    CRKVolume * AsPackedVolume() override;

    // IRKPackedVolume2.
    bool AddFolder(const bCString & a_strPath, const SRKFileData & a_Data) override;
    bool AddFile(const bCString & a_strPath, const bCString & a_strPhysicalPath, TSU32 a_Attributes, TSU32 a_Encryption,
                 TSU32 a_Compression) override;
    bool Save(const bCString & a_strPackFile, const SRKPackOptions & a_Options) override;
    void SetProgressCallback(IRKPackProgress * a_pProgress) override;

    // The first child folder.
    CRKPackedFolder * GetRootFolder() const;
    // Clears the volume to one nameless root folder with the attributes.
    bool Reset(TSU32 a_MountFlags, TSU32 a_RootAttributes);
    // Opens a volume file read-only and reads its directory (ReadHeader,
    // ReadDirectory); false (logged) when the file cannot be opened or the
    // volume is refused.
    bool Open(const bCString & a_strPackFile, TSU32 a_MountFlags);

    // The steps of reading the open volume file: its 48-byte header, then
    // the directory it locates, which replaces the tree below the root
    // folder (the root keeps its empty name). False (logged) without an open
    // file or when the volume is refused.
    bool ReadHeader();
    bool ReadDirectory();

    // The steps of writing, used by Save on the new file it holds open
    // (false without one): WriteVolume reports the start, sets the header's
    // three positions to 48 and runs WriteData (the stored bytes of every
    // file), WriteDirectory (the tree's records, scrambled when the header
    // says so) and WriteHeader, stopping at the first failure.
    bool WriteVolume();
    bool WriteData();
    bool WriteDirectory();
    bool WriteHeader();
    // The open volume file, no reference added; null when none.
    IRKFileStream2 * GetFileStream() const;
    // The volume file's handle, for positioned reads of content.
    void * GetFileHandle() const;

    const SRKPackedVolumeHeader & GetHeader() const { return m_Header; }
    TSU32                         GetMountFlags() const { return m_MountFlags; }

    // Whether a volume file is open (mounted) anywhere in the process.
    static bool IsMountedPath(const bCString & a_strPath);

protected:
    // A volume being built keeps its own time and attributes until it has a
    // root.
    TSU32 GetRootlessAttributes() override;
    bool  GetRootlessTime(SRKFileTime & a_Time) override;
    bool  SetRootlessTime(const SRKFileTime & a_Time) override;
    bool  SetRootlessAttributes(TSU32 a_Attributes) override;

private:
    // Sends the directory's reason for refusing the volume, with the file's
    // name, to the log as a data fault; answers false.
    bool ReportRefusal(const CRKPackDirectory & a_Directory) const;
    void CloseFile();
    bool IsShadowed(CRKFindFile * a_pFind, const SRKFileFind & a_Find);

    SRKPackedVolumeHeader   m_Header;
    bCString                m_strPackPath;
    TSU32                   m_MountFlags;
    CRKPhysicalFileStream * m_pFile;
    IRKPackProgress *       m_pProgress;
    SRKPackVolumeProgress   m_VolumeProgress;
    // The tree being written while Save runs, else null.
    CRKPackDirectory * m_pSaving;
    SRKFileTime        m_OwnTime;
    TSU32              m_OwnAttributes;
};

class CRKPackedVolumeChain : public CRKFolder
{
public:
    TSU32 GetAttributes() override;
    bool  GetCreationTime(SRKFileTime & a_Time) override;
    bool  GetLastWriteTime(SRKFileTime & a_Time) override;
    bool  GetLastAccessTime(SRKFileTime & a_Time) override;
    bool  SetAttributes(TSU32 a_Attributes) override;
    bool  SetCreationTime(const SRKFileTime & a_Time) override;
    bool  SetLastWriteTime(const SRKFileTime & a_Time) override;
    bool  SetLastAccessTime(const SRKFileTime & a_Time) override;
    bool  EnableCaching() override;
    bool  DisableCaching() override;

    bool             CreateDirectory(const bCString & a_strPath) override;
    bool             RemoveDirectory(const bCString & a_strPath) override;
    TSU32            GetFileAttributes(const bCString & a_strPath) override;
    IRKFileStream2 * CreateFile(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                TSU32 a_Share, TSU32 a_Flags, bool a_bBuffered) override;
    bool             CopyFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             MoveFile(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists) override;
    bool             DeleteFile(const bCString & a_strPath) override;
    CRKFindFile *    FindFirst(const bCString & a_strPattern, SRKFileFind & a_Find, CRKFindFile * a_pReuse) override;
    bool             MountPack(const bCString & a_strPackFile, TSU32 a_Flags) override;
    bool             UnmountPack(const bCString & a_strPackFile) override;
    bool             UnmountAllPacks() override;
};

// Installs the packed-volume code into the module (chains, pack files, lazy
// streams, statistics). Done once at load time; callable again harmlessly.
void g_RKRegisterPackedServices();

#endif
