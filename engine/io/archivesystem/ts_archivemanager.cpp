/*
 * Turns the path a caller gives into a file of the virtual volume or the disk, then finds,
 * creates, replaces or lists files there. Absolute physical paths skip the name cache and the
 * volume. Lookups and creation hand back closed archive files that carry only a path, so the
 * caller opens them. Saves take a block of memory instead and meet in one replacing write, which
 * resolves the path first and makes the folder only after a failed attempt. The manager keeps no
 * state of its own between calls here.
 */
#include "engine/io/archivesystem/ts_archivemanager.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/ts_rkfile.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "winframe/ts_fileopen.h"
#include "winframe/ts_filewrite.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // A bare file name names no folder: only it goes through the cache when
    // a file is created.
    TSBool IsBareName(bCString const & a_strPath)
    {
        // FindOneOf gives a negative index when neither slash occurs: "a.txt" is bare, while
        // "dir/a.txt" gives 3 and is not.
        return a_strPath.FindOneOf("/\\") < 0;
    }

    // The sub-folder under the folder as the caller spelled it.
    bCString JoinFolder(bCString const & a_strFolder, bCString const & a_strName)
    {
        // "a" and "b" give "a/b", and "a/" and "b" give the same. An empty folder gets no
        // separator, which would turn the name into a rooted path. The length is tested first
        // because the index iLength - 1 needs at least one character.
        TSI32 const iLength = a_strFolder.GetLength();
        if (iLength == 0 || a_strFolder[iLength - 1] == '/' || a_strFolder[iLength - 1] == '\\')
            return a_strFolder + a_strName;
        return a_strFolder + "/" + a_strName;
    }

    // True when the file at the path (physical or of the volume) is there
    // and holds exactly the bytes given.
    bool HoldsBytes(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size)
    {
        // A file that cannot be opened counts as different, so SaveChangedFile goes on to write
        // it.
        CFXAnyFile File(a_strPath);
        if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
            return false;
        // The sizes are compared before anything is read, so a file of another length costs no
        // buffer. With size 0 an empty file already matches and a_pData is never touched, so it
        // may be null.
        bool bSame = File.GetFileSize() == a_u32Size;
        if (bSame && a_u32Size)
        {
            std::vector<unsigned char> arrBytes(a_u32Size);
            bSame = File.Stream().Read(arrBytes.data(), a_u32Size) == a_u32Size &&
                    std::memcmp(arrBytes.data(), a_pData, a_u32Size) == 0;
        }
        File.Close();
        return bSame;
    }
} // namespace

eCArchiveManager & eCArchiveManager::GetInstance()
{
    // Never destroyed by a static destructor: files may be written until
    // the very end of the shut-down.
    static eCArchiveManager * const s_pInstance = new eCArchiveManager();
    return *s_pInstance;
}

// For a path that is not absolute physical only the file name counts: "x/a.txt" and "y/a.txt" ask
// the cache for the same "a.txt", and the result is the path the cache holds. On false a_File is
// left as it was; otherwise Create closes whatever it had open.
TSBool eCArchiveManager::GetFile(bCString const & a_strPath, eCArchiveFile & a_File)
{
    if (a_strPath.IsEmpty())
        return TSFalse;
    bCString strPath;
    if (eCVirtualFileSystem::IsAbsPhysical(a_strPath))
    {
        strPath = a_strPath;
    }
    else if (!CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(PathGetFileName(a_strPath), strPath))
    {
        return TSFalse;
    }
    a_File.Create(strPath);
    return a_File.IsValid();
}

// Failure shows only as an archive file with an empty path, so callers test IsValid.
eCArchiveFile eCArchiveManager::GetFile(bCString const & a_strPath)
{
    eCArchiveFile File;
    GetFile(a_strPath, File);
    return File;
}

// Decides where a new or replaced file goes. A bare name the cache knows yields that file's
// existing path, so a save replaces it in place; any other volume path is made absolute. Empty and
// absolute physical paths come back unchanged, and callers take an empty result as failure.
bCString eCArchiveManager::GetCreatePath(bCString const & a_strPath)
{
    if (a_strPath.IsEmpty() || eCVirtualFileSystem::IsAbsPhysical(a_strPath))
        return a_strPath;
    bCString strPath;
    if (IsBareName(a_strPath) && CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(a_strPath, strPath))
        return strPath;
    strPath = a_strPath;
    eCVirtualFileSystem::GetInstance().MakeAbsVirtualPath(strPath);
    return strPath;
}

// The results of making the folder are not passed on; a folder that could not be made shows when
// the file itself is opened or written.
void eCArchiveManager::MakeFolderOf(bCString const & a_strPath)
{
    bCString strDrive, strFolder;
    g_RKSplitPathString(a_strPath, &strDrive, &strFolder, nullptr, nullptr);
    bCString const strRoot = strDrive + strFolder;
    // A path without drive and folder has nothing to make.
    if (strRoot.IsEmpty())
        return;
    if (eCVirtualFileSystem::IsAbsPhysical(a_strPath))
        g_RKCreateDirectoryChain(strRoot.GetText());
    else
        CFXVirtualFileSystem::GetInstance().MakeDir(strRoot);
}

TSBool eCArchiveManager::CreateFileA(bCString const & a_strPath, eCArchiveFile & a_File)
{
    bCString const strPath = GetCreatePath(a_strPath);
    if (strPath.IsEmpty())
        return TSFalse;
    MakeFolderOf(strPath);
    a_File.Create(strPath);
    // Opening for writing creates or replaces the file, and without header processing no archive
    // header or trailer is written, so an empty file is left behind.
    if (!a_File.Open(bEArchiveFileAccessMode_Write, TSFalse))
    {
        // Forgets the path too, so that IsValid is false for the caller after a failure.
        a_File.Destroy();
        return TSFalse;
    }
    a_File.Close();
    return a_File.IsValid();
}

eCArchiveFile eCArchiveManager::CreateFileA(bCString const & a_strPath)
{
    eCArchiveFile File;
    CreateFileA(a_strPath, File);
    return File;
}

TSBool eCArchiveManager::SaveFile(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size)
{
    return SaveReplacing(a_strPath, a_pData, a_u32Size, "new");
}

// Leaves a file that already holds exactly these bytes unwritten and reports success. The
// comparison needs the resolved path; SaveReplacing gets the caller's path and resolves it again.
TSBool eCArchiveManager::SaveChangedFile(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size)
{
    bCString const strPath = GetCreatePath(a_strPath);
    if (strPath.IsEmpty())
        return TSFalse;
    if (HoldsBytes(strPath, a_pData, a_u32Size))
        return TSTrue;
    return SaveReplacing(a_strPath, a_pData, a_u32Size, "new");
}

TSBool eCArchiveManager::SaveSharedFile(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size)
{
    // The process id makes the suffix differ between processes saving the same path: process 1234
    // passes "1234.new". The string must live until the call returns, since only its characters
    // are passed.
    std::string const strSuffix = std::to_string(g_GetCurrentProcessId()) + ".new";
    return SaveReplacing(a_strPath, a_pData, a_u32Size, strSuffix.c_str());
}

TSBool eCArchiveManager::SaveReplacing(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size,
                                       char const * a_pcSuffix)
{
    bCString const strPath = GetCreatePath(a_strPath);
    if (strPath.IsEmpty())
        return TSFalse;
    // May run once for each of the two attempts, so it keeps no progress and hands over the whole
    // data every time. A short write counts as failure; size 0 succeeds without a write, so
    // a_pData may then be null.
    auto const Write = [&](CFXIOStream & a_Stream)
    { return a_u32Size == 0 || a_Stream.Write(a_pData, a_u32Size) == a_u32Size; };
    // The folder is there for nearly every save, and making it walks the
    // whole path through the volume: it is made only when the file could
    // not be written without it, and the write is tried again.
    if (g_FXWriteReplacing(strPath, Write, a_pcSuffix))
        return TSTrue;
    // Reached after any failure, not just a missing folder; the second attempt's result is final.
    MakeFolderOf(strPath);
    return g_FXWriteReplacing(strPath, Write, a_pcSuffix);
}

void eCArchiveManager::Find(bCString const & a_strFolder, bCString const * a_pExtension,
                            bTObjArray<eCArchiveFile> & a_arrFiles, TSBool a_bRecursive)
{
    // The absolute form serves this search only; the recursion builds on the caller's spelling and
    // each level makes its own path absolute.
    bCString strFolder = a_strFolder;
    eCVirtualFileSystem::GetInstance().MakeAbsVirtualPath(strFolder);
    CFXVirtualFileFind Find;
    TSBool             bMore = Find.FindFile(strFolder, bCString("*.*"));
    while (bMore)
    {
        // FindNext moves to the entry examined below and tells whether another follows, so the
        // last entry is still handled in the pass where bMore turns false.
        bMore = Find.FindNext();
        // The dot entries name the folder itself and its parent; following them would recurse
        // without end.
        if (Find.IsDots())
            continue;
        if (Find.IsDirectory())
        {
            if (a_bRecursive)
                this->Find(JoinFolder(a_strFolder, Find.GetFileNameA()) + "/", a_pExtension, a_arrFiles, a_bRecursive);
            continue;
        }
        // With an extension given, deleted entries are skipped and the match ignores case. A null
        // extension takes every file entry, deleted ones included.
        if (a_pExtension && (Find.IsDeleted() || Find.GetFileExtensionA().CompareNoCase(*a_pExtension) != 0))
            continue;
        GetFile(Find.GetVirtualFilePath(), a_arrFiles.AddNew());
    }
}

TSBool eCArchiveManager::FindFiles(bCString const & a_strFolder, bTObjArray<eCArchiveFile> & a_arrFiles,
                                   TSBool a_bRecursive)
{
    // Results are appended, so entries already in the array stay. The true result says nothing
    // about whether anything was found.
    Find(a_strFolder, nullptr, a_arrFiles, a_bRecursive);
    return TSTrue;
}

TSBool eCArchiveManager::FindFilesWithExt(bCString const & a_strFolder, bCString const & a_strExtension,
                                          bTObjArray<eCArchiveFile> & a_arrFiles, TSBool a_bRecursive)
{
    Find(a_strFolder, &a_strExtension, a_arrFiles, a_bRecursive);
    return TSTrue;
}

TSBool eCArchiveManager::SplitPath(bCString const & a_strPath, bCString * a_pFolder, bCString * a_pTitle,
                                   bCString * a_pExtension)
{
    // Drive and folder are split apart by the file system but returned joined in a_pFolder, which
    // may be null. It is written even when the split reports false.
    bCString     strDrive, strFolder;
    TSBool const bResult =
        CFXVirtualFileSystem::GetInstance().SplitVirtualPath(a_strPath, &strDrive, &strFolder, a_pTitle, a_pExtension);
    if (a_pFolder)
        *a_pFolder = strDrive + strFolder;
    return bResult;
}

bCString eCArchiveManager::PathGetFileName(bCString const & a_strPath)
{
    bCString strName;
    CFXVirtualFileSystem::GetInstance().PathGetFileName(a_strPath, strName);
    return strName;
}

bCString eCArchiveManager::PathGetFileTitle(bCString const & a_strPath)
{
    bCString strTitle;
    CFXVirtualFileSystem::GetInstance().PathGetFileTitle(a_strPath, strTitle);
    return strTitle;
}
