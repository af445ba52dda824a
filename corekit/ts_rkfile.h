#ifndef TS_RKFILE_H_INCLUDED
#define TS_RKFILE_H_INCLUDED

// Paths, files, directories, finds, mappings and file times of the framework.
// The interface keeps the Windows shape; underneath, paths are resolved on
// Linux without regard to case, '\' is accepted as a separator and a leading
// '/' is absolute, listings are sorted and finds follow the Windows patterns.

#include "bedrock/kernel/ts_types.h"
#include "corekit/ts_rkwin.h"
#include "corekit_export.h"

#include "bedrock/kernel/ts_string.h"

// Path characters.
COREKIT_EXPORT extern const char         g_cVolumeNamePrefix;     // '#'
COREKIT_EXPORT extern const char         g_cVolumeTerminator;     // ':'
COREKIT_EXPORT extern const char         g_cUnixDirTerminator;    // '/'
COREKIT_EXPORT extern const char         g_cWindowsDirTerminator; // '\'
COREKIT_EXPORT extern const char * const g_pcDirTerminators;
COREKIT_EXPORT extern const char * const g_pcIllegalNameCharacters;
COREKIT_EXPORT extern const char * const g_pcIllegalVolumeCharacters;
COREKIT_EXPORT extern const char * const g_pcIllegalNameFilterCharacters;
COREKIT_EXPORT extern const char * const g_pszSelf;
COREKIT_EXPORT extern const char * const g_pszParent;

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
struct SRKFileTime
{
    TSU32 LowDateTime;
    TSU32 HighDateTime;
};
static_assert(sizeof(SRKFileTime) == 8);

struct SRKFileData
{
    SRKFileTime CreationTime;
    SRKFileTime LastAccessTime;
    SRKFileTime LastWriteTime;
    TSU32       FileSizeHigh;
    TSU32       FileSizeLow;
    TSU32       Reserved0;
    TSU32       Reserved1;
    TSU32       Attributes;
};
static_assert(sizeof(SRKFileData) == 44);

// The find record: the data, the entry's name and (filled only by the
// file-system module) its physical path. Copies assign the two strings.
struct SRKFileFind : public SRKFileData
{
    bCString FileName;
    bCString PhysicalPath;
};

// Framework attribute bits.
constexpr TSU32 RKFILE_ATTRIBUTE_DELETED = 0x8000;
constexpr TSU32 RKFILE_ATTRIBUTE_VIRTUAL = 0x10000;
constexpr TSU32 RKFILE_ATTRIBUTE_PACKED  = 0x20000;
constexpr TSU32 RKFILE_ATTRIBUTE_CACHED  = 0x40000;

enum ERKFileCreate : TSI32
{
    ERKFileCreate_CreateAlways     = 1,
    ERKFileCreate_CreateNew        = 2,
    ERKFileCreate_OpenAlways       = 3,
    ERKFileCreate_OpenExisting     = 4,
    ERKFileCreate_TruncateExisting = 5
};

enum ERKFileAccess : TSI32
{
    ERKFileAccess_Read      = 1,
    ERKFileAccess_Write     = 2,
    ERKFileAccess_ReadWrite = 3
};

enum ERKFileSeek : TSI32
{
    ERKFileSeek_Begin   = 0,
    ERKFileSeek_Current = 1,
    ERKFileSeek_End     = 2
};

enum ERKFileMapProtection : TSI32
{
    ERKFileMapProtection_ReadOnly  = 2,
    ERKFileMapProtection_ReadWrite = 4,
    ERKFileMapProtection_WriteCopy = 8
};

enum ERKSpecialFolder : TSI32
{
    ERKSpecialFolder_User         = 0,
    ERKSpecialFolder_MyDocuments  = 1,
    ERKSpecialFolder_AppData      = 2,
    ERKSpecialFolder_LocalAppData = 3,
    ERKSpecialFolder_SavedGames   = 4,
    ERKSpecialFolder_System       = 5
};

// Path strings.
COREKIT_EXPORT void g_RKPathMakeUnix(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathMakeWindows(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathAddUnixDirSeparator(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathAddWindowsDirSeparator(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathRemoveUnixDirSeparator(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathRemoveWindowsDirSeparator(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathMakeUnixDir(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathMakeWindowsDir(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathMakeUnixFile(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathMakeWindowsFile(bCString & a_strPath);
COREKIT_EXPORT void g_RKPathMakeVolumeRoot(bCString & a_strPath);
COREKIT_EXPORT bool g_RKPathIsDots(const bCString & a_strPath);
COREKIT_EXPORT bool g_RKPathIsAbsPhysical(const bCString & a_strPath);
COREKIT_EXPORT bool g_RKPathIsAbsVirtual(const bCString & a_strPath);
COREKIT_EXPORT bool g_RKPathIsRelative(const bCString & a_strPath);
COREKIT_EXPORT int  g_RKCompareNamesMatchCase(const bCString & a_strLeft, const bCString & a_strRight);
COREKIT_EXPORT int  g_RKCompareNamesNoCase(const bCString & a_strLeft, const bCString & a_strRight);
COREKIT_EXPORT bool g_RKIsEqualName(const bCString & a_strLeft, const bCString & a_strRight);
// g_RKIsEqualName of the a_iLength characters at a_pcPart (a part of a
// longer path, read in place) and a name.
COREKIT_EXPORT bool g_RKIsEqualNamePart(const char * a_pcPart, TSI32 a_iLength, const bCString & a_strName);

// Path strings on character buffers. The sizes of the output buffers are
// those the callers pass (drive 3, the others 256 characters, canonical 260);
// a result that does not fit fails instead of running over.
constexpr TSU32 RK_SPLIT_DRIVE_SIZE = 3;
constexpr TSU32 RK_SPLIT_PART_SIZE  = 256;
constexpr TSU32 RK_MAX_PATH         = 260;
// Returns false (and leaves every output empty) when a part does not fit.
COREKIT_EXPORT bool g_RKSplitPath(const char * a_pcPath, char * a_pcDrive, char * a_pcDir, char * a_pcName,
                                  char * a_pcExt);
// Writes at most RK_MAX_PATH characters with the terminator; false when the
// result does not fit (the output is then empty).
COREKIT_EXPORT bool g_RKMakePath(char * a_pcPath, const char * a_pcDrive, const char * a_pcDir, const char * a_pcName,
                                 const char * a_pcExt);
// The same split and join on strings, without buffer limits: every part is
// given whole.
COREKIT_EXPORT void     g_RKSplitPathString(const bCString & a_strPath, bCString * a_pDrive, bCString * a_pDir,
                                            bCString * a_pName, bCString * a_pExt);
COREKIT_EXPORT bCString g_RKMakePathString(const char * a_pcDrive, const char * a_pcDir, const char * a_pcName,
                                           const char * a_pcExt);
COREKIT_EXPORT char *   g_RKFullPath(char * a_pcAbs, const char * a_pcRel, TSU32 a_Size);
COREKIT_EXPORT bool     g_RKPathMatchSpec(const char * a_pcFile, const char * a_pcSpec);
// dst holds RK_MAX_PATH characters.
COREKIT_EXPORT bool g_RKPathCanonicalize(char * a_pcDst, const char * a_pcSrc);
// The same with an explicit buffer size.
COREKIT_EXPORT bool g_RKPathCanonicalizeN(char * a_pcDst, TSU32 a_Size, const char * a_pcSrc);

// Directories and special folders.
COREKIT_EXPORT bool   g_RKCreateDirectory(const char * a_pcPath);
COREKIT_EXPORT bool   g_RKCreateDirectoryChain(const char * a_pcPath);
COREKIT_EXPORT bool   g_RKRemoveDirectory(const char * a_pcPath);
COREKIT_EXPORT void * g_RKOpenDirectory(const char * a_pcPath, bool a_bOverlapped);
COREKIT_EXPORT bool   g_RKReadDirectoryChanges(void * a_hDir, void * a_pBuffer, TSU32 a_Size, bool a_bSubtree,
                                               TSU32 a_Filter, TSU32 * a_pReturned, OVERLAPPED * a_pOverlapped,
                                               LPOVERLAPPED_COMPLETION_ROUTINE a_pRoutine);
COREKIT_EXPORT TSU32  g_RKGetCurrentDirectory(char * a_pcBuffer, TSU32 a_Size);
COREKIT_EXPORT bool   g_RKSetCurrentDirectory(const char * a_pcPath);
COREKIT_EXPORT bool   g_RKGetSpecialDirectory(ERKSpecialFolder a_Folder, char * a_pcBuffer, TSU32 a_Size);

// Files. File handles are opaque; all ones is the only invalid value.
COREKIT_EXPORT void * g_RKCreateFile(const char * a_pcName, ERKFileCreate a_Create, ERKFileAccess a_Access,
                                     TSU32 a_Share, TSU32 a_Flags, void * a_pTemplate);
COREKIT_EXPORT bool   g_RKCloseFile(void * a_hFile);
COREKIT_EXPORT bool   g_RKReadFile(void * a_hFile, void * a_pBuffer, TSU32 a_Count, TSU32 * a_pRead);
COREKIT_EXPORT bool   g_RKWriteFile(void * a_hFile, const void * a_pBuffer, TSU32 a_Count, TSU32 * a_pWritten);
COREKIT_EXPORT bool   g_RKGetFilePointer(void * a_hFile, TSI64 & a_Pos);
COREKIT_EXPORT bool   g_RKSetFilePointer(void * a_hFile, TSI64 a_Distance, TSI64 * a_pNewPos, ERKFileSeek a_Origin);
COREKIT_EXPORT bool   g_RKSetEndOfFile(void * a_hFile);
COREKIT_EXPORT bool   g_RKGetFileSize(void * a_hFile, TSI64 & a_Size);
COREKIT_EXPORT bool   g_RKGetFileTime(void * a_hFile, SRKFileTime * a_pCreation, SRKFileTime * a_pAccess,
                                      SRKFileTime * a_pWrite);
COREKIT_EXPORT bool   g_RKSetFileTime(void * a_hFile, const SRKFileTime * a_pCreation, const SRKFileTime * a_pAccess,
                                      const SRKFileTime * a_pWrite);
COREKIT_EXPORT bool   g_RKGetFileInformation(void * a_hFile, SRKFileData & a_Data);
COREKIT_EXPORT bool   g_RKIsValidFileHandle(void * a_hFile);
COREKIT_EXPORT void   g_RKInvalidateFileHandle(void *& a_hFile);
COREKIT_EXPORT TSU32  g_RKGetFileAttributes(const char * a_pcPath);
COREKIT_EXPORT bool   g_RKSetFileAttributes(const char * a_pcPath, TSU32 a_Attributes);
COREKIT_EXPORT bool   g_RKIsFile(const char * a_pcPath);
COREKIT_EXPORT bool   g_RKIsDirectory(const char * a_pcPath);
COREKIT_EXPORT bool   g_RKCopyFile(const char * a_pcFrom, const char * a_pcTo, bool a_bFailIfExists);
COREKIT_EXPORT bool   g_RKMoveFile(const char * a_pcFrom, const char * a_pcTo, bool a_bFailIfExists);
COREKIT_EXPORT bool   g_RKDeleteFile(const char * a_pcPath);
// How many times a folder was read to look for a name without regard to
// case, since the start (for tests of the kept listings).
COREKIT_EXPORT TSU64 g_RKFolderListingCount();

// Finds.
COREKIT_EXPORT void * g_RKFindFirstFile(const char * a_pcPattern, SRKFileFind & a_Find);
COREKIT_EXPORT bool   g_RKFindNextFile(void * a_hFind, SRKFileFind & a_Find);
COREKIT_EXPORT bool   g_RKFindClose(void * a_hFind);
COREKIT_EXPORT bool   g_RKIsValidFindHandle(void * a_hFind);
COREKIT_EXPORT void   g_RKInvalidateFindHandle(void *& a_hFind);

// Mappings and memory.
COREKIT_EXPORT void * g_RKCreateFileMapping(void * a_hFile, ERKFileMapProtection a_Protection, TSU64 a_MaxSize,
                                            const char * a_pcName);
// The same without showing the error: the failure is the null result and
// the last error alone (for callers that report failures themselves).
COREKIT_EXPORT void * g_RKCreateFileMappingQuiet(void * a_hFile, ERKFileMapProtection a_Protection, TSU64 a_MaxSize);
COREKIT_EXPORT void * g_RKMapViewOfFileQuiet(void * a_hMapping, TSU32 a_Access, TSU64 a_Offset, TSU32 a_Bytes);
COREKIT_EXPORT bool   g_RKCloseFileMapping(void * a_hMapping);
COREKIT_EXPORT void * g_RKMapViewOfFile(void * a_hMapping, TSU32 a_Access, TSU64 a_Offset, TSU32 a_Bytes);
COREKIT_EXPORT bool   g_RKUnmapViewOfFile(const void * a_pView);
COREKIT_EXPORT bool   g_RKGetSystemPageSize(TSU32 & a_Size);
COREKIT_EXPORT bool   g_RKGetSystemAllocationGranularity(TSU32 & a_Size);
COREKIT_EXPORT void * g_RKZeroMemory(void * a_pMemory, TSU32 a_Count);

// File times.
COREKIT_EXPORT void  g_RKGetCurrentFileTime(SRKFileTime & a_Time);
COREKIT_EXPORT int   g_RKCompareFileTime(const SRKFileTime & a_Left, const SRKFileTime & a_Right);
COREKIT_EXPORT TSU64 g_RKCalcTimeDiffMilliseconds(const SRKFileTime & a_Left, const SRKFileTime & a_Right);
COREKIT_EXPORT bool  g_RKIsEqualFileTime(const SRKFileTime & a_Left, const SRKFileTime & a_Right);

// Conversions between the file-time count and the platform's time.
COREKIT_EXPORT TSU64       g_RKFileTimeToU64(const SRKFileTime & a_Time);
COREKIT_EXPORT SRKFileTime g_RKFileTimeFromU64(TSU64 a_Value);

#endif
