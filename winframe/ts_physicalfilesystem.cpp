/*
 * Gives the rest of the code one shared object for file-system work by path, mostly by handing the
 * path's text to the g_RK functions. Size and time queries open the file briefly and close it
 * again before returning. Path queries are built from one split and one join, with unwanted parts
 * left out. Recursive deletion first checks the top folder, then walks it with
 * CFXPhysicalFileFind, which itself calls back into this object.
 */
#include "winframe/ts_physicalfilesystem.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "corekit/ts_rkwin.h"
#include "winframe/ts_physicalfile.h"

namespace
{
    constexpr TSU32 s_ShareAll = 7; // read, write and delete

    // '\' becomes '/': the spelling the system calls take.
    std::string NativePath(const bCString & a_strPath)
    {
        std::string strPath(a_strPath.GetText(), static_cast<std::size_t>(a_strPath.GetLength()));
        for (char & cChar : strPath)
            if (cChar == '\\')
                cChar = '/';
        return strPath;
    }

    // Whether the folder may be the top of a recursive deletion: not empty,
    // not the root of the file system or of a drive, not a symbolic link and
    // not a mount point (a folder on another device than its parent).
    bool IsDeletableTree(const bCString & a_strPath, dev_t & a_Device)
    {
        std::string strPath = NativePath(a_strPath);
        // Reduces 'C:\' to 'C:' for the test below. It also matters for lstat, which would follow
        // a symbolic link whose path ends in a slash. A lone '/' is kept so that it is recognised
        // as the root.
        while (strPath.size() > 1 && strPath.back() == '/')
            strPath.pop_back();
        if (strPath.empty() || strPath == "/" || strPath == "." || strPath == "..")
            return false;
        if (strPath.size() == 2 && strPath[1] == ':')
            return false; // a drive root such as 'C:' or 'C:\'
        struct stat Self, Parent;
        // lstat describes a link itself, not its target, so a link to a folder fails the S_ISDIR
        // test.
        if (::lstat(strPath.c_str(), &Self) != 0 || !S_ISDIR(Self.st_mode))
            return false;
        if (::lstat((strPath + "/..").c_str(), &Parent) != 0)
            return false;
        // A different device means a mount point. Equal inodes mean the folder is its own parent,
        // which catches the root under another spelling: '/usr/..' passes the text tests, but it
        // and its parent are both '/'.
        if (Self.st_dev != Parent.st_dev || Self.st_ino == Parent.st_ino)
            return false;
        // Set only on success; DeleteTree uses it to stay on this device.
        a_Device = Self.st_dev;
        return true;
    }

    // Empties the folder depth first, then removes it. Results for single entries are not
    // collected; the return value is that of removing this folder. If the search finds nothing,
    // the removal is still tried.
    bool DeleteTree(CFXPhysicalFileSystem & a_System, const bCString & a_strDirectory, dev_t a_Device)
    {
        CFXPhysicalFileFind Find;
        if (Find.FindFile(a_strDirectory, bCString("*.*")))
        {
            bool bMore;
            do
            {
                // FindNext makes an entry current even when it returns false, so the last entry
                // arrives together with false. That is why the result is kept and tested only
                // after the entry has been handled.
                bMore = Find.FindNext();
                // In a do loop, continue jumps to the test of bMore, so skipping an entry cannot
                // skip the end of the loop. Going into '.' or '..' would leave the tree or never
                // finish.
                if (Find.IsDots())
                    continue;
                bCString strEntry = Find.GetPhysicalFilePath();
                // The find reports what links point to; the entry itself is
                // looked at without following it.
                struct stat Stat;
                if (::lstat(NativePath(strEntry).c_str(), &Stat) != 0)
                    continue;
                // Links are tested first and unlinked themselves; whatever they point to stays as
                // it is.
                if (S_ISLNK(Stat.st_mode))
                    ::unlink(NativePath(strEntry).c_str());
                else if (S_ISDIR(Stat.st_mode))
                {
                    // A subfolder on another device is a mount point and is not entered, so the
                    // contents of a mounted volume are left alone.
                    if (Stat.st_dev == a_Device)
                        DeleteTree(a_System, strEntry, a_Device);
                }
                else
                    a_System.DeleteFileA(strEntry);
            } while (bMore);
        }
        // Ends the search before the folder it was reading is removed.
        Find.Close();
        return a_System.RemoveDirectoryA(a_strDirectory);
    }
} // namespace

CFXPhysicalFileSystem & CFXPhysicalFileSystem::GetInstance()
{
    // Built on the first call and only once, even if several threads arrive together.
    static CFXPhysicalFileSystem s_Instance;
    return s_Instance;
}

bool CFXPhysicalFileSystem::CreateDirectoryA(const bCString & a_strPath)
{
    return g_RKCreateDirectory(a_strPath.GetText());
}

bool CFXPhysicalFileSystem::RemoveDirectoryA(const bCString & a_strPath)
{
    return g_RKRemoveDirectory(a_strPath.GetText());
}

bCString CFXPhysicalFileSystem::GetCurrentDirectoryA()
{
    char  acBuffer[RK_MAX_PATH] = {};
    TSU32 Length                = g_RKGetCurrentDirectory(acBuffer, RK_MAX_PATH);
    // A length of RK_MAX_PATH or more means the path did not fit; like a failure, it gives an
    // empty string.
    if (Length == 0 || Length >= RK_MAX_PATH)
        return bCString();
    return bCString(acBuffer);
}

bool CFXPhysicalFileSystem::SetCurrentDirectoryA(const bCString & a_strPath)
{
    return g_RKSetCurrentDirectory(a_strPath.GetText());
}

// Creates each parent in turn, then the folder itself. For 'C:\a\b' the calls are for 'C:', 'C:\a'
// and 'C:\a\b'. Results for the parents are ignored, since they may well exist already; only the
// last call decides the return value.
bool CFXPhysicalFileSystem::MakeDir(const bCString & a_strPath)
{
    for (TSI32 i = 0; i < a_strPath.GetLength(); ++i)
    {
        char cChar = a_strPath.GetAt(i);
        // A separator at index 0 has no name before it, so there is nothing to create.
        if ((cChar == '\\' || cChar == '/') && i > 0)
            g_RKCreateDirectory(bCString(a_strPath.GetText(), i).GetText());
    }
    return g_RKCreateDirectory(a_strPath.GetText());
}

bool CFXPhysicalFileSystem::DeleteDir(const bCString & a_strPath)
{
    dev_t Device;
    // Device has no value until this check succeeds, so it must come before DeleteTree.
    if (!IsDeletableTree(a_strPath, Device))
        return false;
    return DeleteTree(*this, a_strPath, Device);
}

TSU32 CFXPhysicalFileSystem::GetFileAttributesA(const bCString & a_strPath) const
{
    return g_RKGetFileAttributes(a_strPath.GetText());
}

// Opens with all sharing allowed, so that the query gets along with others using the file. A file
// that cannot be opened or measured gives 0, the same as an empty one.
TSU64 CFXPhysicalFileSystem::GetFileSize(const bCString & a_strPath) const
{
    void * hFile = g_RKCreateFile(a_strPath.GetText(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, s_ShareAll,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == RK_INVALID_HANDLE_VALUE)
        return 0;
    TSI64 i64Size = 0;
    if (!g_RKGetFileSize(hFile, i64Size))
        i64Size = 0;
    g_RKCloseFile(hFile);
    return static_cast<TSU64>(i64Size);
}

bool CFXPhysicalFileSystem::GetFileTimes(const bCString & a_strPath, SRKFileTime * a_pCreation,
                                         SRKFileTime * a_pModification, SRKFileTime * a_pLastAccess) const
{
    void * hFile = g_RKCreateFile(a_strPath.GetText(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, s_ShareAll,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == RK_INVALID_HANDLE_VALUE)
        return false;
    // The argument order changes here: this method takes creation, modification, last access,
    // while g_RKGetFileTime takes last access before modification.
    bool bResult = g_RKGetFileTime(hFile, a_pCreation, a_pLastAccess, a_pModification);
    g_RKCloseFile(hFile);
    return bResult;
}

// The caller owns the returned handle and must close it; failure is RK_INVALID_HANDLE_VALUE, not
// null.
void * CFXPhysicalFileSystem::CreateFileA(const bCString & a_strPath, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                          TSU32 a_Share, TSU32 a_Flags)
{
    return g_RKCreateFile(a_strPath.GetText(), a_Create, a_Access, a_Share, a_Flags, nullptr);
}

bool CFXPhysicalFileSystem::CopyFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    return g_RKCopyFile(a_strFrom.GetText(), a_strTo.GetText(), a_bFailIfExists);
}

bool CFXPhysicalFileSystem::MoveFileA(const bCString & a_strFrom, const bCString & a_strTo, bool a_bFailIfExists)
{
    return g_RKMoveFile(a_strFrom.GetText(), a_strTo.GetText(), a_bFailIfExists);
}

bool CFXPhysicalFileSystem::DeleteFileA(const bCString & a_strPath)
{
    return g_RKDeleteFile(a_strPath.GetText());
}

// A search that starts here has to be ended with FindClose, as CFXPhysicalFileFind does in its
// Close.
void * CFXPhysicalFileSystem::FindFirstFileA(const bCString & a_strPattern, SRKFileFind & a_Find) const
{
    return g_RKFindFirstFile(a_strPattern.GetText(), a_Find);
}

bool CFXPhysicalFileSystem::FindNextFileA(void * a_hFind, SRKFileFind & a_Find) const
{
    return g_RKFindNextFile(a_hFind, a_Find);
}

bool CFXPhysicalFileSystem::FindClose(void * a_hFind) const
{
    return g_RKFindClose(a_hFind);
}

bool CFXPhysicalFileSystem::PathExists(const bCString & a_strPath) const
{
    // All ones is the answer for a path whose attributes cannot be read.
    return g_RKGetFileAttributes(a_strPath.GetText()) != 0xFFFFFFFF;
}

bool CFXPhysicalFileSystem::PathCanonicalize(const bCString & a_strIn, bCString & a_strOut) const
{
    char acBuffer[RK_MAX_PATH] = {};
    if (!g_RKPathCanonicalize(acBuffer, a_strIn.GetText()))
        return false;
    a_strOut = acBuffer;
    return true;
}

bool CFXPhysicalFileSystem::PathCanonicalize(bCString & a_strPath) const
{
    // The result goes through a local, so a failure leaves the caller's path as it was.
    bCString strOut;
    if (!PathCanonicalize(a_strPath, strOut))
        return false;
    a_strPath = strOut;
    return true;
}

bool CFXPhysicalFileSystem::PathMakePhysicalFile(bCString & a_strPath) const
{
    g_RKPathMakeWindowsFile(a_strPath);
    return true;
}

bool CFXPhysicalFileSystem::PathMakePhysicalDirectory(bCString & a_strPath) const
{
    g_RKPathMakeWindowsDir(a_strPath);
    return true;
}

// Callers pass null for the parts they do not want.
bool CFXPhysicalFileSystem::SplitPhysicalPath(const bCString & a_strPath, bCString * a_pDrive, bCString * a_pDirectory,
                                              bCString * a_pTitle, bCString * a_pExtension) const
{
    // Every part is given whole, however long, so the split always succeeds.
    g_RKSplitPathString(a_strPath, a_pDrive, a_pDirectory, a_pTitle, a_pExtension);
    return true;
}

// The reverse of SplitPhysicalPath: a null part is joined as an empty string, so any subset of the
// four can be given.
bool CFXPhysicalFileSystem::MakePhysicalPath(bCString & a_strOut, const bCString * a_pDrive,
                                             const bCString * a_pDirectory, const bCString * a_pTitle,
                                             const bCString * a_pExtension) const
{
    a_strOut = g_RKMakePathString(a_pDrive ? a_pDrive->GetText() : "", a_pDirectory ? a_pDirectory->GetText() : "",
                                  a_pTitle ? a_pTitle->GetText() : "", a_pExtension ? a_pExtension->GetText() : "");
    return true;
}

// Joins drive and directory again, which gives the folder containing the path's last part, not the
// root of the drive.
bool CFXPhysicalFileSystem::PathGetRootDirectory(const bCString & a_strPath, bCString & a_strOut) const
{
    bCString strDrive, strDirectory;
    if (!SplitPhysicalPath(a_strPath, &strDrive, &strDirectory, nullptr, nullptr))
        return false;
    return MakePhysicalPath(a_strOut, &strDrive, &strDirectory, nullptr, nullptr);
}

// Joins title and extension, dropping the folder; the path is only handled as text, so the file
// need not exist.
bool CFXPhysicalFileSystem::PathGetFileName(const bCString & a_strPath, bCString & a_strOut) const
{
    bCString strTitle, strExtension;
    if (!SplitPhysicalPath(a_strPath, nullptr, nullptr, &strTitle, &strExtension))
        return false;
    return MakePhysicalPath(a_strOut, nullptr, nullptr, &strTitle, &strExtension);
}

bool CFXPhysicalFileSystem::PathGetFileTitle(const bCString & a_strPath, bCString & a_strOut) const
{
    return SplitPhysicalPath(a_strPath, nullptr, nullptr, &a_strOut, nullptr);
}

bool CFXPhysicalFileSystem::PathGetFileExtension(const bCString & a_strPath, bCString & a_strOut) const
{
    return SplitPhysicalPath(a_strPath, nullptr, nullptr, nullptr, &a_strOut);
}

// The volume methods work without any volumes: the current one is an empty string and cannot be
// set, enumeration starts at null, and the information queries return false without touching their
// arguments.
bCString CFXPhysicalFileSystem::GetCurrentVolume()
{
    return bCString();
}

bool CFXPhysicalFileSystem::SetCurrentVolume(const bCString &)
{
    return false;
}

void * CFXPhysicalFileSystem::GetFirstVolumePosition() const
{
    return nullptr;
}

bool CFXPhysicalFileSystem::GetNextVolumeInfo(void *&, SRKVolumeInfo &) const
{
    return false;
}

bool CFXPhysicalFileSystem::GetVolumeInfo(const bCString &, SRKVolumeInfo &) const
{
    return false;
}
