// Files, directories, finds, file times and special folders over the Linux
// system calls. Paths are resolved without regard to case at the boundary.

#include "corekit/ts_rkfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "corekit/posix/ts_posix.h"
#include "corekit/ts_rkthread.h"

namespace
{
    // Parent folder and leaf of a '/'-separated path.
    void SplitLeaf(const std::string & a_strPath, std::string & a_strParent, std::string & a_strLeaf)
    {
        // Trailing slashes go first, so "/a/b/" gives the parent "/a" and the leaf "b". The loop
        // stops at one character, which keeps the root "/" from becoming empty.
        std::string strPath = a_strPath;
        while (strPath.size() > 1 && strPath.back() == '/')
            strPath.pop_back();
        std::size_t uSlash = strPath.find_last_of('/');
        if (uSlash == std::string::npos)
        {
            a_strParent.clear();
            a_strLeaf = strPath;
        }
        else
        {
            // A slash at position 0 is itself the parent: "/etc" splits into "/" and "etc".
            // Cutting at 0 would leave an empty parent, which is the result for a name with no
            // slash.
            a_strParent = strPath.substr(0, uSlash == 0 ? 1 : uSlash);
            a_strLeaf   = strPath.substr(uSlash + 1);
        }
    }

    bool IsDirectoryPath(const std::string & a_strPath)
    {
        // stat follows symbolic links, so a link to a folder counts as a folder. A path that
        // cannot be queried gives false.
        struct stat Stat;
        return ::stat(a_strPath.c_str(), &Stat) == 0 && S_ISDIR(Stat.st_mode);
    }

    bool WriteAll(int a_Fd, const char * a_pData, std::size_t a_Size)
    {
        // write may take fewer bytes than it is given, so pointer and count move on by what was
        // taken until nothing is left. An interrupted call has written nothing and is simply
        // repeated.
        while (a_Size > 0)
        {
            ssize_t iWritten = ::write(a_Fd, a_pData, a_Size);
            if (iWritten < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            a_pData += iWritten;
            a_Size -= static_cast<std::size_t>(iWritten);
        }
        return true;
    }

    bool CopyContents(int a_From, int a_To)
    {
        for (;;)
        {
            // With null offsets the call uses and advances the file positions of both descriptors,
            // so each round goes on where the last one ended. A single call moves 1 GiB at most,
            // and 0 marks the end of the source.
            ssize_t iCopied = ::copy_file_range(a_From, nullptr, a_To, nullptr, 1 << 30, 0);
            if (iCopied == 0)
                return true;
            if (iCopied > 0)
                continue;
            if (errno == EINTR)
                continue;
            // These four errors mean that this kind of copy is not available for the two files.
            // Any other error, such as a full disk, would hit the plain loop as well and ends the
            // copy.
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return false;
            break; // fall back to plain reads and writes
        }
        // The file positions already stand after whatever copy_file_range moved, so the fallback
        // neither repeats nor skips bytes.
        std::vector<char> Buffer(1 << 16);
        for (;;)
        {
            ssize_t iRead = ::read(a_From, Buffer.data(), Buffer.size());
            if (iRead == 0)
                return true;
            if (iRead < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (!WriteAll(a_To, Buffer.data(), static_cast<std::size_t>(iRead)))
                return false;
        }
    }

    // Expects paths that are resolved already and refuses a folder as source. On failure the
    // target is removed, so no half-written copy stays behind.
    bool CopyFileNative(const std::string & a_strFrom, const std::string & a_strTo, bool a_bFailIfExists)
    {
        int iFrom = ::open(a_strFrom.c_str(), O_RDONLY | O_CLOEXEC);
        if (iFrom < 0)
            return false;
        struct stat Stat;
        if (::fstat(iFrom, &Stat) != 0 || S_ISDIR(Stat.st_mode))
        {
            ::close(iFrom);
            errno = EISDIR;
            return false;
        }
        // O_EXCL lets the kernel refuse an existing target in the same step that creates the file,
        // which leaves no gap between a test and the creation. Without it, O_TRUNC empties an
        // existing target.
        int iFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (a_bFailIfExists ? O_EXCL : 0);
        // The source's permission bits are passed on for a new file, less what the process umask
        // takes away. A target that exists already keeps its own mode.
        int iTo    = ::open(a_strTo.c_str(), iFlags, Stat.st_mode & 07777);
        if (iTo < 0)
        {
            ::close(iFrom);
            return false;
        }
        bool bOk = CopyContents(iFrom, iTo);
        // The times are set after the last write, since each write would move the modification
        // time again. The result is not checked: a copy whose times could not be set still counts
        // as done.
        if (bOk)
        {
            // A copy keeps the source's last write time, as the system copy did.
            struct timespec Times[2] = {Stat.st_atim, Stat.st_mtim};
            ::futimens(iTo, Times);
        }
        // The closes and the unlink below can overwrite errno, so the value is kept here and put
        // back for the caller.
        int iError = errno;
        ::close(iFrom);
        // Some file systems report a failed write only at close, so the copy counts as good only
        // once this has succeeded.
        if (::close(iTo) != 0)
            bOk = false;
        if (!bOk)
        {
            ::unlink(a_strTo.c_str());
            errno = iError;
        }
        return bOk;
    }
} // namespace

// ---------------------------------------------------------------------------
// Directories
// ---------------------------------------------------------------------------

bool g_RKCreateDirectory(const char * a_pcPath)
{
    if (!a_pcPath || !*a_pcPath)
        return false;
    std::string const strPath = g_RKResolvePath(a_pcPath);
    // mkdir makes one level only and fails when the name exists already. g_RKCreateDirectoryChain
    // builds on this for longer paths and deals with the existing folder itself.
    if (::mkdir(strPath.c_str(), 0777) != 0)
        return false;
    // Changes are noted only after the system call succeeded, and with the resolved path. The flag
    // is true where a name appears and false where one goes away, in the other functions too.
    g_RKNoteOwnChange(strPath, true);
    return true;
}

// Creates each folder that is followed by a separator. The part after the last separator is taken
// as a file name and not created: "a\b\c.txt" makes "a" and "a\b", while "a\b\" makes the same
// two.
bool g_RKCreateDirectoryChain(const char * a_pcPath)
{
    if (!a_pcPath)
        return false;
    std::string strPath(a_pcPath);
    // With a single kind of separator, the depth check and the prefix loop need to look for one
    // character only.
    std::replace(strPath.begin(), strPath.end(), '/', '\\');
    // A relative chain may not climb above its start with "..": it is
    // refused before anything is created.
    if (strPath.empty() || (strPath[0] != '\\' && !(strPath.size() >= 2 && strPath[1] == ':')))
    {
        // The depth counts named parts up and ".." down. "a\..\b" runs 1, 0, 1 and passes, while
        // "a\..\..\b" runs 1, 0, -1 and is refused. Empty parts and "." leave it alone.
        int         iDepth = 0;
        std::size_t uStart = 0;
        while (uStart <= strPath.size())
        {
            std::size_t uEnd = strPath.find('\\', uStart);
            if (uEnd == std::string::npos)
                uEnd = strPath.size();
            std::string strPart = strPath.substr(uStart, uEnd - uStart);
            if (strPart == "..")
            {
                if (--iDepth < 0)
                {
                    errno = EINVAL;
                    return false;
                }
            }
            else if (!strPart.empty() && strPart != ".")
            {
                ++iDepth;
            }
            uStart = uEnd + 1;
        }
    }
    std::size_t uPos = 0;
    for (;;)
    {
        std::size_t uSep = strPath.find('\\', uPos);
        if (uSep == std::string::npos)
            return true;
        std::string strPrefix = strPath.substr(0, uSep);
        uPos                  = uSep + 1;
        // The empty prefix of an absolute path is the root, and a drive such
        // as "C:" stands for an existing folder.
        if (strPrefix.empty() || (strPrefix.size() == 2 && strPrefix[1] == ':'))
            continue;
        // A prefix that ends in ".." or "." names a folder already passed.
        std::size_t uLastSep = strPrefix.find_last_of('\\');
        std::string strLast  = strPrefix.substr(uLastSep == std::string::npos ? 0 : uLastSep + 1);
        if (strLast.empty() || strLast == "." || strLast == "..")
        {
            // Nothing can be created under such a name, so the folder must be there. A doubled
            // separator gives an empty last part and comes through here as well.
            if (!g_RKIsDirectory(strPrefix.c_str()))
                return false;
            continue;
        }
        // Folders that exist are passed over, so the same chain can be asked for again and still
        // succeed.
        if (g_RKIsDirectory(strPrefix.c_str()))
            continue;
        // Another thread or process may create the folder between the test and the call. The
        // second test accepts that, and only a folder that is still missing is a failure.
        if (!g_RKCreateDirectory(strPrefix.c_str()) && !g_RKIsDirectory(strPrefix.c_str()))
            return false;
    }
}

bool g_RKRemoveDirectory(const char * a_pcPath)
{
    if (!a_pcPath || !*a_pcPath)
        return false;
    std::string const strPath = g_RKResolvePath(a_pcPath);
    // rmdir takes an empty folder only; one with entries is left as it is and the call fails.
    if (::rmdir(strPath.c_str()) != 0)
        return false;
    g_RKNoteOwnChange(strPath, false);
    return true;
}

TSU32 g_RKGetCurrentDirectory(char * a_pcBuffer, TSU32 a_Size)
{
    std::string strCurrent;
    if (!g_RKGetCurrentDirectoryString(strCurrent))
        return 0;
    // As the system call: the length when it fits, else the size needed.
    if (!a_pcBuffer || strCurrent.size() + 1 > a_Size)
        return static_cast<TSU32>(strCurrent.size() + 1);
    // The terminator needs room too. For "/home" a buffer of 6 is filled and 5 is returned, while
    // a buffer of 5 stays untouched and 6 is returned. A result of a_Size or more therefore means
    // that nothing was copied, and 0 means failure.
    std::memcpy(a_pcBuffer, strCurrent.c_str(), strCurrent.size() + 1);
    return static_cast<TSU32>(strCurrent.size());
}

bool g_RKSetCurrentDirectory(const char * a_pcPath)
{
    if (!a_pcPath || !*a_pcPath)
        return false;
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // in every thread.
    return ::chdir(g_RKResolvePath(a_pcPath).c_str()) == 0;
}

bool g_RKGetSpecialDirectory(ERKSpecialFolder a_Folder, char * a_pcBuffer, TSU32 a_Size)
{
    // The cast to unsigned turns a negative value into a very large one, so one comparison refuses
    // values on both sides of the range.
    if (static_cast<TSU32>(a_Folder) > static_cast<TSU32>(ERKSpecialFolder_System) || !a_pcBuffer)
        return false;
    // An unset variable comes back as an empty string, so unset and empty lead to the same
    // fallback below HOME.
    auto Env = [](const char * a_pcName) -> std::string
    {
        const char * pcValue = std::getenv(a_pcName);
        return pcValue ? pcValue : "";
    };
    std::string strHome = Env("HOME");
    std::string strPath;
    switch (a_Folder)
    {
    case ERKSpecialFolder_User:
        strPath = strHome;
        break;
    case ERKSpecialFolder_MyDocuments:
    case ERKSpecialFolder_SavedGames: // no saved-games folder of its own here
        strPath = Env("XDG_DOCUMENTS_DIR");
        if (strPath.empty() && !strHome.empty())
            strPath = strHome + "/Documents";
        break;
    case ERKSpecialFolder_AppData:
        strPath = Env("XDG_CONFIG_HOME");
        if (strPath.empty() && !strHome.empty())
            strPath = strHome + "/.config";
        break;
    case ERKSpecialFolder_LocalAppData:
        strPath = Env("XDG_DATA_HOME");
        if (strPath.empty() && !strHome.empty())
            strPath = strHome + "/.local/share";
        break;
    default:
        return false; // there is no system folder
    }
    // Without the variable and without HOME there is no path to give. A buffer too small for path
    // and terminator also fails, and unlike g_RKGetCurrentDirectory the needed size is not
    // reported.
    if (strPath.empty() || strPath.size() + 1 > a_Size)
        return false;
    std::memcpy(a_pcBuffer, strPath.c_str(), strPath.size() + 1);
    return true;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

void * g_RKCreateFile(const char * a_pcName, ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32, TSU32 a_Flags,
                      void *)
{
    if (!a_pcName || !*a_pcName)
        return RK_INVALID_HANDLE_VALUE;
    int iFlags = O_CLOEXEC;
    switch (a_Access)
    {
    case ERKFileAccess_Read:
        iFlags |= O_RDONLY;
        break;
    case ERKFileAccess_Write:
        iFlags |= O_WRONLY;
        break;
    // Any access value other than plain read or plain write opens the file for both.
    default:
        iFlags |= O_RDWR;
        break;
    }
    switch (a_Create)
    {
    case ERKFileCreate_CreateAlways:
        iFlags |= O_CREAT | O_TRUNC;
        break;
    case ERKFileCreate_CreateNew:
        // O_EXCL makes the open fail with EEXIST when the name is taken.
        iFlags |= O_CREAT | O_EXCL;
        break;
    case ERKFileCreate_OpenAlways:
        iFlags |= O_CREAT;
        break;
    case ERKFileCreate_OpenExisting:
        break;
    case ERKFileCreate_TruncateExisting:
        if (a_Access == ERKFileAccess_Read)
        {
            errno = EACCES; // truncation needs write access
            return RK_INVALID_HANDLE_VALUE;
        }
        iFlags |= O_TRUNC;
        break;
    default:
        errno = EINVAL;
        return RK_INVALID_HANDLE_VALUE;
    }
    // With this flag a folder may be opened too. Such calls skip the direct open below, because
    // the open flags must first be changed if the path turns out to be a folder.
    bool const bDirectoryAllowed = (a_Flags & FILE_FLAG_BACKUP_SEMANTICS) != 0;
    int        iFd               = -1;
    if (!bDirectoryAllowed && !(iFlags & O_CREAT))
    {
        // A file that exists as spelled is what resolving would find: it is
        // opened straight away, and only a name that is not there is looked
        // for without regard to case. (A file to be created must not be
        // made beside one that differs in case only, so those resolve first.)
        std::string const strNative = g_RKNativePath(a_pcName);
        iFd                         = ::open(strNative.c_str(), iFlags, 0666);
        // Only these two errors say that some part of the path is not there as spelled, so a
        // search without regard to case may still help. Others, such as a refused permission, are
        // final.
        if (iFd < 0 && errno != ENOENT && errno != ENOTDIR)
            return RK_INVALID_HANDLE_VALUE;
    }
    if (iFd < 0)
    {
        std::string strPath = g_RKResolvePath(a_pcName);
        // A folder cannot be opened for writing or with O_CREAT, so whatever access was asked for
        // is cut down to read-only.
        if (bDirectoryAllowed && IsDirectoryPath(strPath))
            iFlags = (iFlags & ~(O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_EXCL)) | O_RDONLY | O_DIRECTORY;
        iFd = ::open(strPath.c_str(), iFlags, 0666);
        if (iFd < 0)
            return RK_INVALID_HANDLE_VALUE;
        // The folder case above has dropped O_CREAT, so only files get noted. With OpenAlways the
        // note is also made for a file that was there before.
        if (iFlags & O_CREAT)
            g_RKNoteOwnChange(strPath, true);
    }
    struct stat Stat;
    // Opening a folder read-only succeeds on Linux, so the type has to be tested on the open
    // descriptor. Without the flag a folder is closed again and refused.
    if (!bDirectoryAllowed && (::fstat(iFd, &Stat) != 0 || S_ISDIR(Stat.st_mode)))
    {
        ::close(iFd);
        errno = EISDIR;
        return RK_INVALID_HANDLE_VALUE;
    }
    // This is only a hint for read-ahead; the handle is good whether or not it is taken.
    if (a_Flags & FILE_FLAG_SEQUENTIAL_SCAN)
        ::posix_fadvise(iFd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return g_RKHandleFromFd(iFd);
}

bool g_RKCloseFile(void * a_hFile)
{
    int iFd = g_RKFdFromHandle(a_hFile);
    if (iFd < 0)
    {
        errno = EBADF;
        return false;
    }
    // A handle may stand for a directory watch, which has its own way to close. True means that
    // the descriptor has been dealt with, so it must not be closed a second time here.
    if (g_RKCloseDirectoryWatch(iFd))
        return true;
    return ::close(iFd) == 0;
}

bool g_RKReadFile(void * a_hFile, void * a_pBuffer, TSU32 a_Count, TSU32 * a_pRead)
{
    // The count is set to zero before the checks, so a refused call does not leave an old value
    // behind.
    int iFd = g_RKFdFromHandle(a_hFile);
    if (a_pRead)
        *a_pRead = 0;
    if (iFd < 0 || (!a_pBuffer && a_Count > 0))
        return false;
    TSU32 Done = 0;
    // A read can return less than asked, so the loop runs until the count is full or the file
    // ends. Reaching the end is a success with a smaller count: a 100-byte file read 64 bytes at a
    // time gives 64, 36 and then 0.
    while (Done < a_Count)
    {
        ssize_t iRead = ::read(iFd, static_cast<char *>(a_pBuffer) + Done, a_Count - Done);
        if (iRead < 0)
        {
            if (errno == EINTR)
                continue;
            // Bytes that arrived before the error are in the buffer and are reported, though the
            // call fails. The file position has moved past them.
            if (a_pRead)
                *a_pRead = Done;
            return false;
        }
        if (iRead == 0)
            break;
        Done += static_cast<TSU32>(iRead);
    }
    if (a_pRead)
        *a_pRead = Done;
    return true;
}

bool g_RKWriteFile(void * a_hFile, const void * a_pBuffer, TSU32 a_Count, TSU32 * a_pWritten)
{
    int iFd = g_RKFdFromHandle(a_hFile);
    if (a_pWritten)
        *a_pWritten = 0;
    if (iFd < 0 || (!a_pBuffer && a_Count > 0))
        return false;
    TSU32 Done = 0;
    // Short writes are continued, so success means that all bytes were accepted. After an error
    // a_pWritten tells how many went out before it.
    while (Done < a_Count)
    {
        ssize_t iWritten = ::write(iFd, static_cast<const char *>(a_pBuffer) + Done, a_Count - Done);
        if (iWritten < 0)
        {
            if (errno == EINTR)
                continue;
            if (a_pWritten)
                *a_pWritten = Done;
            return false;
        }
        Done += static_cast<TSU32>(iWritten);
    }
    if (a_pWritten)
        *a_pWritten = Done;
    return true;
}

bool g_RKGetFilePointer(void * a_hFile, TSI64 & a_Pos)
{
    TSI64 Pos = 0;
    // Moving by 0 from the current position changes nothing and returns where the file stands.
    // a_Pos is written on success only.
    if (!g_RKSetFilePointer(a_hFile, 0, &Pos, ERKFileSeek_Current))
        return false;
    a_Pos = Pos;
    return true;
}

bool g_RKSetFilePointer(void * a_hFile, TSI64 a_Distance, TSI64 * a_pNewPos, ERKFileSeek a_Origin)
{
    int iWhence;
    switch (a_Origin)
    {
    case ERKFileSeek_Begin:
        iWhence = SEEK_SET;
        break;
    case ERKFileSeek_Current:
        iWhence = SEEK_CUR;
        break;
    case ERKFileSeek_End:
        iWhence = SEEK_END;
        break;
    default:
        errno = EINVAL;
        return false;
    }
    int iFd = g_RKFdFromHandle(a_hFile);
    if (iFd < 0)
        return false;
    // The distance may be negative for Current and End, but a result before the start of the file
    // fails. A position past the end is allowed and does not make the file longer by itself.
    off_t iResult = ::lseek(iFd, static_cast<off_t>(a_Distance), iWhence);
    if (iResult < 0)
        return false;
    if (a_pNewPos)
        *a_pNewPos = static_cast<TSI64>(iResult);
    return true;
}

bool g_RKSetEndOfFile(void * a_hFile)
{
    int iFd = g_RKFdFromHandle(a_hFile);
    if (iFd < 0)
        return false;
    // The file is cut or grown to the current position, so callers seek first. Seeking to 10 in a
    // 100-byte file leaves 10 bytes; seeking to 200 adds 100 zero bytes. The position stays where
    // it is.
    off_t iPos = ::lseek(iFd, 0, SEEK_CUR);
    return iPos >= 0 && ::ftruncate(iFd, iPos) == 0;
}

bool g_RKGetFileSize(void * a_hFile, TSI64 & a_Size)
{
    int         iFd = g_RKFdFromHandle(a_hFile);
    struct stat Stat;
    if (iFd < 0 || ::fstat(iFd, &Stat) != 0)
        return false;
    a_Size = static_cast<TSI64>(Stat.st_size);
    return true;
}

bool g_RKGetFileTime(void * a_hFile, SRKFileTime * a_pCreation, SRKFileTime * a_pAccess, SRKFileTime * a_pWrite)
{
    // All three times are fetched at once and handed out only after success. A null pointer skips
    // that time.
    SRKFileData Data = {};
    int         iFd  = g_RKFdFromHandle(a_hFile);
    if (iFd < 0 || !g_RKFillFileDataFromFd(iFd, Data))
        return false;
    if (a_pCreation)
        *a_pCreation = Data.CreationTime;
    if (a_pAccess)
        *a_pAccess = Data.LastAccessTime;
    if (a_pWrite)
        *a_pWrite = Data.LastWriteTime;
    return true;
}

bool g_RKSetFileTime(void * a_hFile, const SRKFileTime *, const SRKFileTime * a_pAccess, const SRKFileTime * a_pWrite)
{
    // The birth time of a file cannot be set on this platform; it is left.
    int iFd = g_RKFdFromHandle(a_hFile);
    if (iFd < 0)
        return false;
    struct timespec Times[2];
    // UTIME_OMIT tells futimens to leave a time alone. Both entries start that way, so a null
    // argument keeps the time the file has.
    Times[0].tv_sec  = 0;
    Times[0].tv_nsec = UTIME_OMIT;
    Times[1]         = Times[0];
    if (a_pAccess)
        Times[0] = g_RKTimespecFromFileTime(*a_pAccess);
    if (a_pWrite)
        Times[1] = g_RKTimespecFromFileTime(*a_pWrite);
    return ::futimens(iFd, Times) == 0;
}

bool g_RKGetFileInformation(void * a_hFile, SRKFileData & a_Data)
{
    int iFd = g_RKFdFromHandle(a_hFile);
    return iFd >= 0 && g_RKFillFileDataFromFd(iFd, a_Data);
}

bool g_RKIsValidFileHandle(void * a_hFile)
{
    // The test is against the marker value only; the system is not asked whether the descriptor is
    // open.
    return a_hFile != RK_INVALID_HANDLE_VALUE;
}

void g_RKInvalidateFileHandle(void *& a_hFile)
{
    a_hFile = RK_INVALID_HANDLE_VALUE;
}

TSU32 g_RKGetFileAttributes(const char * a_pcPath)
{
    // 0xFFFFFFFF is the answer for a null, empty or unreachable path alike.
    if (!a_pcPath || !*a_pcPath)
        return 0xFFFFFFFF;
    std::string strPath = g_RKResolvePath(a_pcPath);
    struct stat Stat;
    if (::stat(strPath.c_str(), &Stat) != 0)
        return 0xFFFFFFFF;
    std::string strParent, strLeaf;
    SplitLeaf(strPath, strParent, strLeaf);
    return g_RKAttributesFromStat(Stat, strLeaf.c_str());
}

bool g_RKSetFileAttributes(const char * a_pcPath, TSU32 a_Attributes)
{
    // Only the read-only bit has a meaning here: it takes the write
    // permissions away (or gives the owner's back).
    if (!a_pcPath || !*a_pcPath)
        return false;
    std::string strPath = g_RKResolvePath(a_pcPath);
    struct stat Stat;
    if (::stat(strPath.c_str(), &Stat) != 0)
        return false;
    // Clearing the bit gives write permission back to the owner only: 0664 becomes 0444 when set
    // and 0644 when cleared again. The other permission bits are carried over.
    mode_t Mode = Stat.st_mode & 07777;
    if (a_Attributes & FILE_ATTRIBUTE_READONLY)
        Mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        Mode |= S_IWUSR;
    return ::chmod(strPath.c_str(), Mode) == 0;
}

bool g_RKIsFile(const char * a_pcPath)
{
    TSU32 Attributes = g_RKGetFileAttributes(a_pcPath);
    // The failure value has every bit set, so it must be ruled out before a single bit is tested.
    // A missing path is thus neither a file nor a directory.
    return Attributes != 0xFFFFFFFF && !(Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool g_RKIsDirectory(const char * a_pcPath)
{
    TSU32 Attributes = g_RKGetFileAttributes(a_pcPath);
    return Attributes != 0xFFFFFFFF && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool g_RKCopyFile(const char * a_pcFrom, const char * a_pcTo, bool a_bFailIfExists)
{
    if (!a_pcFrom || !a_pcTo || !*a_pcFrom || !*a_pcTo)
        return false;
    std::string strFrom = g_RKResolvePath(a_pcFrom);
    std::string strTo   = g_RKResolvePath(a_pcTo);
    // The resolved paths are compared, so two spellings that lead to the same path are caught.
    // Opening the target would otherwise empty the source before it is read.
    if (strFrom == strTo)
    {
        errno = EEXIST; // a file cannot be copied onto itself
        return false;
    }
    if (!CopyFileNative(strFrom, strTo, a_bFailIfExists))
        return false;
    g_RKNoteOwnChange(strTo, true);
    return true;
}

bool g_RKMoveFile(const char * a_pcFrom, const char * a_pcTo, bool a_bFailIfExists)
{
    if (!a_pcFrom || !a_pcTo || !*a_pcFrom || !*a_pcTo)
        return false;
    std::string strFrom = g_RKResolvePath(a_pcFrom);
    std::string strTo   = g_RKResolvePath(a_pcTo);
    // A rename changes two names, so the old one is noted as gone and the new one as present.
    auto const  Moved   = [&]()
    {
        g_RKNoteOwnChange(strFrom, false);
        g_RKNoteOwnChange(strTo, true);
        return true;
    };
    // With RENAME_NOREPLACE the kernel itself refuses an existing target, in one step with the
    // move. With no flag an existing target file is replaced.
    int iResult =
        ::renameat2(AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), a_bFailIfExists ? RENAME_NOREPLACE : 0);
    if (iResult == 0)
        return Moved();
    if (errno == EINVAL && a_bFailIfExists)
    {
        // A file system without the no-replace rename: test, then rename.
        struct stat Stat;
        // lstat does not follow links, so a link whose target is missing still counts as a name in
        // use.
        if (::lstat(strTo.c_str(), &Stat) == 0)
        {
            errno = EEXIST;
            return false;
        }
        if (::rename(strFrom.c_str(), strTo.c_str()) == 0)
            return Moved();
    }
    // After the fallback above, errno comes from the plain rename. Only EXDEV leads on to the
    // copy.
    if (errno != EXDEV)
        return false;
    // Across file systems: copy, then remove the source.
    if (!CopyFileNative(strFrom, strTo, a_bFailIfExists))
        return false;
    // The target is noted before the source is removed, because it exists whatever unlink does. If
    // unlink fails, the call returns false and both files are there.
    g_RKNoteOwnChange(strTo, true);
    if (::unlink(strFrom.c_str()) != 0)
        return false;
    g_RKNoteOwnChange(strFrom, false);
    return true;
}

bool g_RKDeleteFile(const char * a_pcPath)
{
    if (!a_pcPath || !*a_pcPath)
        return false;
    std::string strPath = g_RKResolvePath(a_pcPath);
    // The test follows links, so a link to a folder is refused here as well and not removed.
    if (IsDirectoryPath(strPath))
    {
        errno = EISDIR;
        return false;
    }
    if (::unlink(strPath.c_str()) != 0)
        return false;
    g_RKNoteOwnChange(strPath, false);
    return true;
}

// ---------------------------------------------------------------------------
// Finds
// ---------------------------------------------------------------------------

namespace
{
    struct SFindEntry
    {
        std::string Name;
        SRKFileData Data;
    };

    // State behind a find handle. g_RKFindFirstFile gathers and sorts all matches at once, so
    // later changes in the folder do not disturb the walk. Next is the index of the entry to hand
    // out next.
    struct SFind
    {
        TSU32                   Magic = 0x444E4946; // "FIND"
        std::vector<SFindEntry> Entries;
        std::size_t             Next = 0;
    };

    void CopyEntry(const SFindEntry & a_Entry, SRKFileFind & a_Find)
    {
        // The cast picks out the SRKFileData part of a_Find, so one assignment fills it; the name
        // is then set beside it.
        static_cast<SRKFileData &>(a_Find) = a_Entry.Data;
        a_Find.FileName                    = a_Entry.Name.c_str();
    }

    SFind * FindFromHandle(void * a_hFind)
    {
        if (!a_hFind || a_hFind == RK_INVALID_HANDLE_VALUE)
            return nullptr;
        SFind * pFind = static_cast<SFind *>(a_hFind);
        // The tag is read through the pointer, so the handle must come from g_RKFindFirstFile and
        // must not have been closed yet.
        return pFind->Magic == 0x444E4946 ? pFind : nullptr;
    }
} // namespace

void * g_RKFindFirstFile(const char * a_pcPattern, SRKFileFind & a_Find)
{
    if (!a_pcPattern || !*a_pcPattern)
        return RK_INVALID_HANDLE_VALUE;
    std::string strPattern = g_RKNativePath(a_pcPattern);
    std::size_t uSlash     = strPattern.find_last_of('/');
    std::string strDir     = uSlash == std::string::npos ? std::string() : strPattern.substr(0, uSlash + 1);
    std::string strSpec    = uSlash == std::string::npos ? strPattern : strPattern.substr(uSlash + 1);
    // A pattern that ends in a slash names no entry to look for, so it fails as not found.
    if (strSpec.empty())
    {
        errno = ENOENT;
        return RK_INVALID_HANDLE_VALUE;
    }
    struct stat DirStat;
    bool        bDirStat    = false;
    std::string strResolved = strDir.empty() ? std::string(".") : g_RKResolvePath(strDir.c_str(), DirStat, bDirStat);
    // A folder found as spelled and no symbolic link: its lstat is its stat.
    bDirStat     = bDirStat && S_ISDIR(DirStat.st_mode);
    // A ';' separates several specs, as in "*.txt;*.cfg", so it needs the full listing just as a
    // wildcard does.
    bool   bWild = strSpec.find_first_of("*?;") != std::string::npos;
    auto * pFind = new SFind;
    if (!bWild)
    {
        // A plain name: its spellings come from the folder's kept listing
        // when the folder has not changed, so only they are asked for.
        std::vector<std::string> Names;
        bool                     bFromCache = false;
        // When resolving has already given a usable stat of the folder, it is passed along.
        if (!(bDirStat ? g_RKFindSpellings(strResolved, DirStat, strSpec, Names, bFromCache)
                       : g_RKFindSpellings(strResolved, strSpec, Names, bFromCache)))
        {
            delete pFind;
            return RK_INVALID_HANDLE_VALUE;
        }
        std::string strFolder = strResolved;
        if (!strFolder.empty() && strFolder.back() != '/')
            strFolder += '/';
        // Names that differ in case only can stand side by side here, so even a plain name may
        // give more than one entry.
        for (const std::string & strName : Names)
        {
            SFindEntry Entry;
            if (!g_RKFillFileDataFromEntryPath(strFolder + strName, strName.c_str(), Entry.Data))
                continue; // vanished between the listing and the query
            Entry.Name = strName;
            pFind->Entries.push_back(std::move(Entry));
        }
    }
    else
    {
        DIR * pDir = ::opendir(strResolved.c_str());
        if (!pDir)
        {
            delete pFind;
            return RK_INVALID_HANDLE_VALUE;
        }
        // readdir also returns "." and "..", which are matched against the spec like any other
        // name.
        while (struct dirent * pEntry = ::readdir(pDir))
        {
            if (!g_RKMatchSpecList(pEntry->d_name, strSpec.c_str()))
                continue;
            SFindEntry Entry;
            // The query goes through the open folder's descriptor, so it does not depend on the
            // folder's path being looked up again.
            if (!g_RKFillFileDataFromEntry(::dirfd(pDir), pEntry->d_name, Entry.Data))
                continue; // vanished between the listing and the query
            Entry.Name = pEntry->d_name;
            pFind->Entries.push_back(std::move(Entry));
        }
        ::closedir(pDir);
    }
    // "." and ".." first, then without regard to case (exact bytes break ties).
    auto Rank = [](const std::string & a_strName) { return a_strName == "." ? 0 : a_strName == ".." ? 1 : 2; };
    // readdir promises no order, so the entries are sorted to give the same sequence for the same
    // content.
    std::sort(pFind->Entries.begin(), pFind->Entries.end(),
              [&](const SFindEntry & a_Left, const SFindEntry & a_Right)
              {
                  int iLeft = Rank(a_Left.Name), iRight = Rank(a_Right.Name);
                  if (iLeft != iRight)
                      return iLeft < iRight;
                  // Names equal but for case fall through to the byte comparison, so "B.txt" comes
                  // before "b.txt" and no two different names count as equal.
                  int iCompare = g_RKCompareNoCaseAscii(a_Left.Name.c_str(), a_Right.Name.c_str());
                  if (iCompare != 0)
                      return iCompare < 0;
                  return a_Left.Name < a_Right.Name;
              });
    // A find without matches is a failure, so a valid handle has at least one entry and the access
    // to Entries[0] below holds.
    if (pFind->Entries.empty())
    {
        delete pFind;
        errno = ENOENT;
        return RK_INVALID_HANDLE_VALUE;
    }
    CopyEntry(pFind->Entries[0], a_Find);
    // Entry 0 has just been handed out, so g_RKFindNextFile starts at 1.
    pFind->Next = 1;
    return pFind;
}

bool g_RKFindNextFile(void * a_hFind, SRKFileFind & a_Find)
{
    SFind * pFind = FindFromHandle(a_hFind);
    // The end of the list and an unusable handle give the same result, false with ENOENT, and
    // a_Find keeps its last content.
    if (!pFind || pFind->Next >= pFind->Entries.size())
    {
        errno = ENOENT;
        return false;
    }
    CopyEntry(pFind->Entries[pFind->Next++], a_Find);
    return true;
}

bool g_RKFindClose(void * a_hFind)
{
    SFind * pFind = FindFromHandle(a_hFind);
    if (!pFind)
        return false;
    // The handle ends here and must not be passed to another find call.
    pFind->Magic = 0;
    delete pFind;
    return true;
}

bool g_RKIsValidFindHandle(void * a_hFind)
{
    return a_hFind != RK_INVALID_HANDLE_VALUE;
}

void g_RKInvalidateFindHandle(void *& a_hFind)
{
    a_hFind = RK_INVALID_HANDLE_VALUE;
}

// ---------------------------------------------------------------------------
// File times
// ---------------------------------------------------------------------------

TSU64 g_RKFileTimeToU64(const SRKFileTime & a_Time)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    return (static_cast<TSU64>(a_Time.HighDateTime) << 32) | a_Time.LowDateTime;
}

SRKFileTime g_RKFileTimeFromU64(TSU64 a_Value)
{
    // The inverse of g_RKFileTimeToU64: the first cast keeps the lower 32 bits, the shift brings
    // down the upper ones.
    return SRKFileTime{static_cast<TSU32>(a_Value), static_cast<TSU32>(a_Value >> 32)};
}

void g_RKGetCurrentFileTime(SRKFileTime & a_Time)
{
    struct timespec Now;
    ::clock_gettime(CLOCK_REALTIME, &Now);
    // The wall clock is read, so two readings can run backwards when the system time is adjusted.
    a_Time = g_RKFileTimeFromTimespec(Now);
}

int g_RKCompareFileTime(const SRKFileTime & a_Left, const SRKFileTime & a_Right)
{
    // Both halves are joined first, so the high part decides and the low part only breaks ties.
    TSU64 l = g_RKFileTimeToU64(a_Left), r = g_RKFileTimeToU64(a_Right);
    return l < r ? -1 : (l > r ? 1 : 0);
}

TSU64 g_RKCalcTimeDiffMilliseconds(const SRKFileTime & a_Left, const SRKFileTime & a_Right)
{
    TSU64 l = g_RKFileTimeToU64(a_Left), r = g_RKFileTimeToU64(a_Right);
    // The smaller value is taken from the larger, because an unsigned difference would wrap
    // around. File times count in 100-nanosecond steps, 10000 to the millisecond, and the rest is
    // dropped: 25000 steps give 2.
    return (l > r ? l - r : r - l) / 10000;
}

bool g_RKIsEqualFileTime(const SRKFileTime & a_Left, const SRKFileTime & a_Right)
{
    // Times up to about a second apart count as equal: 10009999 steps give 1000 and pass, 10010000
    // give 1001 and do not. Equality therefore does not carry over; 0 s and 0.9 s match, 0.9 s and
    // 1.8 s match, but 0 s and 1.8 s do not.
    return g_RKCalcTimeDiffMilliseconds(a_Left, a_Right) <= 1000;
}

void * g_RKZeroMemory(void * a_pMemory, TSU32 a_Count)
{
    // A null pointer or a zero count is passed over, and the pointer is returned in every case.
    if (a_pMemory && a_Count)
        std::memset(a_pMemory, 0, a_Count);
    return a_pMemory;
}
