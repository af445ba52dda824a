#ifndef TS_FXPHYSICALFILESYSTEM_H_INCLUDED
#define TS_FXPHYSICALFILESYSTEM_H_INCLUDED

// CFXPhysicalFileSystem: the operating system's files by physical path,
// straight through Corekit. A stateless singleton shaped like the virtual
// file-system wrapper, so that code can switch between the two; it has no
// volumes.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"
#include "winframe_export.h"

struct SRKVolumeInfo;

class WINFRAME_EXPORT CFXPhysicalFileSystem
{
public:
    static CFXPhysicalFileSystem & GetInstance();

    CFXPhysicalFileSystem()                                          = default;
    CFXPhysicalFileSystem(const CFXPhysicalFileSystem &)             = delete;
    CFXPhysicalFileSystem & operator=(const CFXPhysicalFileSystem &) = delete;
    virtual ~CFXPhysicalFileSystem()                                 = default;

    bool     CreateDirectoryA(const bCString & a_strPath);
    bool     RemoveDirectoryA(const bCString & a_strPath);
    bCString GetCurrentDirectoryA();
    bool     SetCurrentDirectoryA(const bCString & a_strPath);
    // Creates every folder along the path; the result is that of the last.
    bool MakeDir(const bCString & a_strPath);
    // Removes a folder with everything in it, bottom-up. Symbolic links are
    // removed as links and never followed, folders on another file system
    // (mount points) are never entered, and an empty path, the file-system
    // root, a drive root and a mount point itself are refused.
    bool DeleteDir(const bCString & a_strPath);

    TSU32 GetFileAttributesA(const bCString & a_strPath) const;
    TSU64 GetFileSize(const bCString & a_strPath) const;
    bool  GetFileTimes(const bCString & a_strPath, SRKFileTime * a_pCreation, SRKFileTime * a_pModification,
                       SRKFileTime * a_pLastAccess) const;

    void * CreateFileA(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share,
                       TSU32 a_Flags);
    bool   CopyFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists);
    bool   MoveFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists);
    bool   DeleteFileA(const bCString & a_strPath);

    void * FindFirstFileA(const bCString & a_strPattern, SRKFileFind & a_Find) const;
    bool   FindNextFileA(void * a_hFind, SRKFileFind & a_Find) const;
    bool   FindClose(void * a_hFind) const;

    bool PathExists(const bCString & a_strPath) const;
    bool PathCanonicalize(const bCString & a_strIn, bCString & a_strOut) const;
    bool PathCanonicalize(bCString & a_strPath) const;
    bool PathMakePhysicalFile(bCString & a_strPath) const;
    bool PathMakePhysicalDirectory(bCString & a_strPath) const;
    // Null outputs are not filled; every part is given whole. Always true.
    bool SplitPhysicalPath(const bCString & a_strPath, bCString * a_pDrive, bCString * a_pDirectory,
                           bCString * a_pTitle, bCString * a_pExtension) const;
    // Null parts count as empty; the path is never cut. Always true.
    bool MakePhysicalPath(bCString & a_strOut, const bCString * a_pDrive, const bCString * a_pDirectory,
                          const bCString * a_pTitle, const bCString * a_pExtension) const;
    // 'C:\a\b.txt': root 'C:\a\', name 'b.txt', title 'b', extension '.txt'.
    bool PathGetRootDirectory(const bCString & a_strPath, bCString & a_strOut) const;
    bool PathGetFileName(const bCString & a_strPath, bCString & a_strOut) const;
    bool PathGetFileTitle(const bCString & a_strPath, bCString & a_strOut) const;
    bool PathGetFileExtension(const bCString & a_strPath, bCString & a_strOut) const;

    // The physical file system has no volumes.
    bCString GetCurrentVolume();
    bool     SetCurrentVolume(const bCString & a_strVolume);
    void *   GetFirstVolumePosition() const;
    bool     GetNextVolumeInfo(void *& a_pPosition, SRKVolumeInfo & a_Info) const;
    bool     GetVolumeInfo(const bCString & a_strVolume, SRKVolumeInfo & a_Info) const;
};

#endif
