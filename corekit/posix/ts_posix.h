#ifndef TS_POSIX_H_INCLUDED
#define TS_POSIX_H_INCLUDED

// Corekit's Linux layer: the helpers that turn the Windows-shaped arguments
// into system calls. Internal to the library.

#include <string>
#include <sys/stat.h>
#include <time.h>
#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "corekit/ts_rkfile.h"

// '\' becomes '/': the separator conversion at the system-call boundary.
std::string g_RKNativePath(const char * a_pcPath);

// Resolves a path without regard to case: an existing exact spelling is
// kept; otherwise each component is looked up in its directory (ASCII case
// folding; among several matches the byte-wise smallest name wins). The
// components that cannot be found are kept as given, so a path to be created
// still lands in the right folder. The input is converted to '/' first.
std::string g_RKResolvePath(const char * a_pcPath);
// The same; a_bExact tells whether the path existed as spelled, and then
// a_Stat holds its lstat.
std::string g_RKResolvePath(const char * a_pcPath, struct stat & a_Stat, bool & a_bExact);

// The names in a folder that equal a_strName without regard to case (ASCII
// folding), in listing order (the process's own additions last). Listings
// are kept and checked against the folder's identity and change time before
// each use, so a look-up in an unchanged folder costs one stat instead of a
// listing: one of a folder that had not changed for a moment, or one kept up
// to date with the process's own changes (g_RKNoteOwnChange) for a moment
// after it was read. a_bFromCache tells whether a kept listing answered;
// without a_bList only a kept listing answers. False when the folder cannot
// be read (or, without a_bList, when no kept listing holds it).
bool g_RKFindSpellings(const std::string & a_strDir, const std::string & a_strName, std::vector<std::string> & a_Names,
                       bool & a_bFromCache, bool a_bList = true);
// The same with the folder's stat already taken (saves asking again).
bool g_RKFindSpellings(const std::string & a_strDir, const struct stat & a_DirStat, const std::string & a_strName,
                       std::vector<std::string> & a_Names, bool & a_bFromCache);

// Enters a change the process itself made into the kept listing of the
// folder of a_strPath (a resolved path): its last part now exists
// (a_bPresent) or is gone. The listing takes the folder's new state, so the
// next look-up there needs no new listing; for a moment only (another
// writer's change in the same instant would keep the folder's time), then
// the folder is read again. A folder without a kept listing is left alone.
void g_RKNoteOwnChange(const std::string & a_strPath, bool a_bPresent);

// Lexical canonical form: "." removed, ".." resolved, never above the start
// of the path (a ".." with nothing left to remove is dropped). The output
// uses the first separator found in the input ('\' when there is none).
// False for an empty input.
bool g_RKCanonicalizeString(const std::string & a_strIn, std::string & a_strOut);

// Windows wildcard matching without regard to case: '*' any run, '?' one
// character, "*.*" every name, ';' separates patterns.
bool g_RKMatchPattern(const char * a_pcName, const char * a_pcPattern, std::size_t a_PatternLength);
bool g_RKMatchSpecList(const char * a_pcName, const char * a_pcSpec);

// ASCII case folding compare (negative, 0, positive).
int g_RKCompareNoCaseAscii(const char * a_pcLeft, const char * a_pcRight);

bool g_RKGetCurrentDirectoryString(std::string & a_strOut);

// File times and attributes.
SRKFileTime     g_RKFileTimeFromTimespec(const struct timespec & a_Time);
struct timespec g_RKTimespecFromFileTime(const SRKFileTime & a_Time);
TSU32           g_RKAttributesFromStat(const struct stat & a_Stat, const char * a_pcName);

// Fills the record from a path or an open descriptor (birth time when the
// system knows it, else the status-change time).
bool g_RKFillFileDataFromPath(const std::string & a_strPath, SRKFileData & a_Data, bool a_bKeepReserved);
bool g_RKFillFileDataFromFd(int a_Fd, SRKFileData & a_Data);
// The data of an entry of an open folder (reserved words 0).
bool g_RKFillFileDataFromEntry(int a_DirFd, const char * a_pcName, SRKFileData & a_Data);
// The same for an entry named within a folder given by its path.
bool g_RKFillFileDataFromEntryPath(const std::string & a_strPath, const char * a_pcName, SRKFileData & a_Data);

// Handles of files and directory watches are descriptors cast to pointers:
// descriptor -1 is all ones (invalid), descriptor 0 is null (valid).
inline void * g_RKHandleFromFd(int a_Fd)
{
    return reinterpret_cast<void *>(static_cast<std::intptr_t>(a_Fd));
}
int g_RKFdFromHandle(void * a_hFile); // -1 for a handle that is no descriptor

// Directory watches registered under their descriptor.
bool g_RKCloseDirectoryWatch(int a_Fd);
bool g_RKAssociateDirectoryWatch(int a_Fd, void * a_hPort, void * a_pKey);

// Completion-port packets posted by Corekit itself.
bool g_RKPostToPort(void * a_hPort, TSU32 a_Bytes, void * a_pKey, OVERLAPPED * a_pOverlapped);
bool g_RKIsCompletionPort(void * a_hPort);

#endif
