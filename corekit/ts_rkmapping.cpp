// File mappings over mmap. A mapping object remembers the descriptor (its own
// duplicate), the protection and the size; every view is recorded so that an
// unknown address is refused and a view never reaches past the end of the
// file it was made for.

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "corekit/posix/ts_posix.h"
#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"

namespace
{
    // Makes mapping objects from file handles, maps views of them into memory and releases both.
    // CreateMapping checks protection and size and hands out an SMapping as an opaque handle.
    // MapView turns that handle, an offset and a length into an mmap address and records it in
    // Views, where g_RKUnmapViewOfFile later finds the length to release. The plain and Quiet
    // functions share this code and differ only in the flag that lets FailMapping show the error.
    constexpr TSU32 s_MappingMagic = 0x50414D46; // "FMAP"

    // Fd belongs to the object and is closed with it. Size is never zero and limits offset plus
    // length of every view.
    struct SMapping
    {
        TSU32 Magic;
        int   Fd;
        TSU32 Protection;
        TSU64 Size;
    };

    std::mutex & ViewLock()
    {
        // Allocated once and never freed, like the table below, so both still exist when static
        // objects unmap their views during program exit.
        static std::mutex * s_pLock = new std::mutex;
        return *s_pLock;
    }
    std::map<const void *, std::size_t> & Views()
    {
        static auto * s_pViews = new std::map<const void *, std::size_t>;
        return *s_pViews;
    }

    TSU32 PageSize()
    {
        return static_cast<TSU32>(::sysconf(_SC_PAGESIZE));
    }

    SMapping * MappingFromHandle(void * a_hMapping)
    {
        SMapping * pMapping = static_cast<SMapping *>(a_hMapping);
        return pMapping && pMapping->Magic == s_MappingMagic ? pMapping : nullptr;
    }

    // The failure as the last error; shown as well when a_bReport is set.
    void * FailMapping(int a_iError, bool a_bReport)
    {
        errno = a_iError;
        if (a_bReport)
        {
            g_RKMsgBoxLastError();
            // Showing the message may change errno, so it is set again for the caller to read.
            errno = a_iError;
        }
        return nullptr;
    }

} // namespace

namespace
{
    void * CreateMapping(void * a_hFile, ERKFileMapProtection a_Protection, TSU64 a_MaxSize, bool a_bReport)
    {
        TSU32 Protection = static_cast<TSU32>(a_Protection);
        bool  bWritable  = Protection == 4 || Protection == 0x40;
        // 0x20 and 0x40 are not in ERKFileMapProtection but are accepted as well: MapView allows
        // executable views for both, and 0x40 counts as writable like 4.
        if (Protection != 2 && Protection != 4 && Protection != 8 && Protection != 0x20 && Protection != 0x40)
            return FailMapping(EINVAL, a_bReport);
        int         iFd = g_RKFdFromHandle(a_hFile);
        struct stat Stat;
        if (iFd < 0 || ::fstat(iFd, &Stat) != 0)
            return FailMapping(EBADF, a_bReport);
        TSU64 u64FileSize = static_cast<TSU64>(Stat.st_size);
        TSU64 u64Size     = a_MaxSize == 0 ? u64FileSize : a_MaxSize;
        // A mapping of an empty file cannot exist; a mapping beyond the end of
        // the file needs write access, which grows the file to its size.
        if (u64Size == 0)
            return FailMapping(EINVAL, a_bReport);
        if (u64Size > u64FileSize)
        {
            if (!bWritable)
                return FailMapping(EINVAL, a_bReport);
            // MapView compares against the real file size, so the file has to grow here. A
            // 1000-byte file mapped read-write with a maximum of 4096 is 4096 bytes long
            // afterwards.
            if (::ftruncate(iFd, static_cast<off_t>(u64Size)) != 0)
                return FailMapping(errno, a_bReport);
        }
        // The duplicate keeps the mapping usable after the caller closes its file handle. The 3
        // keeps it clear of the standard descriptors 0 to 2, and CLOEXEC keeps it out of programs
        // started with exec.
        int iOwn = ::fcntl(iFd, F_DUPFD_CLOEXEC, 3);
        if (iOwn < 0)
            return FailMapping(errno, a_bReport);
        return new SMapping{s_MappingMagic, iOwn, Protection, u64Size};
    }
} // namespace

// Views made from the mapping stay valid, since mmap does not need the descriptor once a view
// exists; each still has to be unmapped by itself.
bool g_RKCloseFileMapping(void * a_hMapping)
{
    SMapping * pMapping = MappingFromHandle(a_hMapping);
    if (!pMapping)
        return false;
    ::close(pMapping->Fd);
    pMapping->Magic = 0;
    delete pMapping;
    return true;
}

namespace
{
    void * MapView(void * a_hMapping, TSU32 a_Access, TSU64 a_Offset, TSU32 a_Bytes, bool a_bReport)
    {
        SMapping * pMapping = MappingFromHandle(a_hMapping);
        if (!pMapping)
            return FailMapping(EBADF, a_bReport);
        // mmap takes only page-aligned offsets. The offset must also lie below Size, which keeps
        // the subtractions that follow from wrapping around.
        if (a_Offset % PageSize() != 0 || a_Offset >= pMapping->Size)
            return FailMapping(EINVAL, a_bReport);
        // Zero bytes means the rest of the mapping. With Size 10000 and 4096-byte pages, offset
        // 4096 and zero bytes give 5904, while offset 8192 with 4096 bytes is refused because only
        // 1808 remain.
        TSU64 u64Bytes = a_Bytes == 0 ? pMapping->Size - a_Offset : a_Bytes;
        if (u64Bytes > pMapping->Size - a_Offset)
            return FailMapping(EINVAL, a_bReport);
        // The file may have shrunk since the mapping was made: a view past its
        // end would fault on access, so it is refused.
        struct stat Stat;
        if (::fstat(pMapping->Fd, &Stat) != 0 || a_Offset + u64Bytes > static_cast<TSU64>(Stat.st_size))
            return FailMapping(EINVAL, a_bReport);

        bool bWritableMapping = pMapping->Protection == 4 || pMapping->Protection == 0x40;
        bool bExecMapping     = pMapping->Protection == 0x20 || pMapping->Protection == 0x40;
        int  iProt            = PROT_READ;
        int  iFlags           = MAP_SHARED;
        // A copy view writes to private pages that never reach the file, so it needs no writable
        // protection on the mapping.
        if (a_Access & FILE_MAP_COPY)
        {
            iProt |= PROT_WRITE;
            iFlags = MAP_PRIVATE;
        }
        else if (a_Access & FILE_MAP_WRITE)
        {
            if (!bWritableMapping)
                return FailMapping(EACCES, a_bReport);
            iProt |= PROT_WRITE;
        }
        else if (!(a_Access & (FILE_MAP_READ | FILE_MAP_EXECUTE)))
        {
            return FailMapping(EINVAL, a_bReport);
        }
        if (a_Access & FILE_MAP_EXECUTE)
        {
            if (!bExecMapping)
                return FailMapping(EACCES, a_bReport);
            iProt |= PROT_EXEC;
        }
        void * pView = ::mmap(nullptr, static_cast<std::size_t>(u64Bytes), iProt, iFlags, pMapping->Fd,
                              static_cast<off_t>(a_Offset));
        if (pView == MAP_FAILED)
            return FailMapping(errno, a_bReport);
        std::lock_guard<std::mutex> Guard(ViewLock());
        Views()[pView] = static_cast<std::size_t>(u64Bytes);
        return pView;
    }
} // namespace

// The name is ignored: two calls with the same name give two separate mapping objects.
void * g_RKCreateFileMapping(void * a_hFile, ERKFileMapProtection a_Protection, TSU64 a_MaxSize, const char *)
{
    return CreateMapping(a_hFile, a_Protection, a_MaxSize, true);
}

void * g_RKCreateFileMappingQuiet(void * a_hFile, ERKFileMapProtection a_Protection, TSU64 a_MaxSize)
{
    return CreateMapping(a_hFile, a_Protection, a_MaxSize, false);
}

void * g_RKMapViewOfFile(void * a_hMapping, TSU32 a_Access, TSU64 a_Offset, TSU32 a_Bytes)
{
    return MapView(a_hMapping, a_Access, a_Offset, a_Bytes, true);
}

void * g_RKMapViewOfFileQuiet(void * a_hMapping, TSU32 a_Access, TSU64 a_Offset, TSU32 a_Bytes)
{
    return MapView(a_hMapping, a_Access, a_Offset, a_Bytes, false);
}

// Takes exactly the address MapView returned; a pointer into the middle of a view is not found and
// fails with EINVAL.
bool g_RKUnmapViewOfFile(const void * a_pView)
{
    std::size_t uLength;
    {
        std::lock_guard<std::mutex> Guard(ViewLock());
        auto                        It = Views().find(a_pView);
        if (It == Views().end())
        {
            errno = EINVAL;
            return false;
        }
        uLength = It->second;
        // The record goes before munmap runs. Once the range is free, another thread may be given
        // the same address, and erasing afterwards could remove the record of its new view.
        Views().erase(It);
    }
    return ::munmap(const_cast<void *>(a_pView), uLength) == 0;
}

bool g_RKGetSystemPageSize(TSU32 & a_Size)
{
    a_Size = PageSize();
    return true;
}

bool g_RKGetSystemAllocationGranularity(TSU32 & a_Size)
{
    // Views start at page boundaries on this platform.
    a_Size = PageSize();
    return true;
}
