#ifndef TS_RKWIN_H_INCLUDED
#define TS_RKWIN_H_INCLUDED

// Windows-shaped records and constants that cross Corekit's interface, with
// their Windows values. Handles are opaque pointers.

#include <cstdint>

#include "bedrock/kernel/ts_types.h"

// The invalid value of file and find handles: all ones.
#define RK_INVALID_HANDLE_VALUE (reinterpret_cast<void *>(~static_cast<std::uintptr_t>(0)))

// The record of an overlapped (asynchronous) request.
struct OVERLAPPED
{
    std::uintptr_t Internal;
    std::uintptr_t InternalHigh;
    TSU32          Offset;
    TSU32          OffsetHigh;
    void *         hEvent;
};

// Storage of a system critical section; Corekit builds a recursive lock in it.
struct CRITICAL_SECTION
{
    alignas(16) unsigned char Storage[64];
    void * Lock;
};

typedef void (*LPOVERLAPPED_COMPLETION_ROUTINE)(TSU32 a_ErrorCode, TSU32 a_Bytes, OVERLAPPED * a_pOverlapped);

// File attribute bits.
constexpr TSU32 FILE_ATTRIBUTE_READONLY   = 0x00000001;
constexpr TSU32 FILE_ATTRIBUTE_HIDDEN     = 0x00000002;
constexpr TSU32 FILE_ATTRIBUTE_SYSTEM     = 0x00000004;
constexpr TSU32 FILE_ATTRIBUTE_DIRECTORY  = 0x00000010;
constexpr TSU32 FILE_ATTRIBUTE_ARCHIVE    = 0x00000020;
constexpr TSU32 FILE_ATTRIBUTE_NORMAL     = 0x00000080;
constexpr TSU32 FILE_ATTRIBUTE_TEMPORARY  = 0x00000100;
constexpr TSU32 FILE_ATTRIBUTE_COMPRESSED = 0x00000800;
constexpr TSU32 FILE_ATTRIBUTE_ENCRYPTED  = 0x00004000;

// Create-file flags that matter on this platform.
constexpr TSU32 FILE_FLAG_SEQUENTIAL_SCAN  = 0x08000000;
constexpr TSU32 FILE_FLAG_OVERLAPPED       = 0x40000000;
constexpr TSU32 FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;
constexpr TSU32 FILE_SHARE_READ            = 0x00000001;
constexpr TSU32 FILE_SHARE_WRITE           = 0x00000002;
constexpr TSU32 FILE_SHARE_DELETE          = 0x00000004;

// Directory-change filter bits and actions.
constexpr TSU32 FILE_NOTIFY_CHANGE_FILE_NAME  = 0x001;
constexpr TSU32 FILE_NOTIFY_CHANGE_DIR_NAME   = 0x002;
constexpr TSU32 FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x004;
constexpr TSU32 FILE_NOTIFY_CHANGE_SIZE       = 0x008;
constexpr TSU32 FILE_NOTIFY_CHANGE_LAST_WRITE = 0x010;
constexpr TSU32 FILE_ACTION_ADDED             = 1;
constexpr TSU32 FILE_ACTION_REMOVED           = 2;
constexpr TSU32 FILE_ACTION_MODIFIED          = 3;
constexpr TSU32 FILE_ACTION_RENAMED_OLD_NAME  = 4;
constexpr TSU32 FILE_ACTION_RENAMED_NEW_NAME  = 5;

// Status left in OVERLAPPED::Internal of a directory read whose changes were
// too many to record (the watch lost events): the completion then carries
// 0 bytes, and the caller must re-read the directory.
constexpr std::uintptr_t RK_STATUS_NOTIFY_ENUM_DIR = 0x0000010C;

// Waits.
constexpr TSU32 RK_WAIT_OBJECT_0 = 0;
constexpr TSU32 RK_WAIT_TIMEOUT  = 0x102;
constexpr TSU32 RK_WAIT_FAILED   = 0xFFFFFFFF;
constexpr TSU32 RK_INFINITE      = 0xFFFFFFFF;
constexpr TSU32 RK_STILL_ACTIVE  = 259;

// View access bits.
constexpr TSU32 FILE_MAP_COPY    = 0x01;
constexpr TSU32 FILE_MAP_WRITE   = 0x02;
constexpr TSU32 FILE_MAP_READ    = 0x04;
constexpr TSU32 FILE_MAP_EXECUTE = 0x20;

#endif
