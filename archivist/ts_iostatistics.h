#ifndef TS_IOSTATISTICS_H_INCLUDED
#define TS_IOSTATISTICS_H_INCLUDED

// The I/O statistics collector: one record per registered file stream (what
// was opened, when, and its reads, seeks and writes with their byte counts and
// times). Records collect in memory and go to the statistics file when more
// than 10000 are pending; Collect hands back the file's records and the
// pending ones.
//
// The statistics file, little-endian: a u32 record count, then per record
// four strings (u32 count n, then n characters and a zero when n > 0): flush
// time, stream kind, open time, physical path; then a 40-byte block: Closed
// (u8), OpenAtFlush (u8), two padding bytes, BytesRead, BytesWritten (u32),
// OpenDuration, ReadTime (f32), ReadCount (u32), SeekTime (f32), SeekCount
// (u32), WriteTime (f32), WriteCount (u32).

#include <atomic>

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_timer.h"
#include "corekit/ts_rkthread.h"

struct SRKFileStatistics
{
    TSU8     Closed      = 0;
    TSU8     OpenAtFlush = 0;
    bCString FlushTime;
    bCString StreamKind;
    bCString OpenTime;
    bCString PhysicalPath;
    bCString VirtualPath;
    TSU32    BytesRead    = 0;
    TSU32    BytesWritten = 0;
    bCTimer  OpenTimer;
    TSF32    OpenDuration = -1.0f;
    TSF32    ReadTime     = 0.0f;
    TSU32    ReadCount    = 0;
    TSF32    SeekTime     = 0.0f;
    TSU32    SeekCount    = 0;
    TSF32    WriteTime    = 0.0f;
    TSU32    WriteCount   = 0;
};

typedef std::vector<SRKFileStatistics> RKIOStatisticsArray;

// Turns the virtual path of the statistics file into a physical one; the
// module installs its own. False: no file (flushing fails, reading adds
// nothing).
typedef bool (*RKStatisticsPathResolver)(const bCString & a_strVirtual, bCString & a_strPhysical);

class CRKIOStatistics
{
public:
    static constexpr TSU32    ms_FlushThreshold = 10000;
    static constexpr TSU32    ms_BlockSize      = 40;
    static const char * const ms_pcFilePath; // "#K4:/statistics/FSStatistics.dat"

    // The process's collector, made on first use.
    static CRKIOStatistics & GetInstance();

    CRKIOStatistics();
    CRKIOStatistics(const CRKIOStatistics &)             = delete;
    CRKIOStatistics & operator=(const CRKIOStatistics &) = delete;

    void SetPathResolver(RKStatisticsPathResolver a_pfnResolver);
    // The resolver of collectors that have none of their own (the module's).
    static void SetDefaultPathResolver(RKStatisticsPathResolver a_pfnResolver);

    // Kind 0 "Physical file", 1 "Packed / Buffered stream", 2 "Packed /
    // Direct stream"; another kind leaves the text empty. The handle is the
    // base plus the record's index among the pending ones.
    TSU32 Register(const bCString & a_strPath, TSU32 a_Kind);
    void  RecordRead(TSU32 a_Handle, TSU32 a_Bytes, TSF32 a_fMilliseconds);
    void  RecordSeek(TSU32 a_Handle, TSF32 a_fMilliseconds);
    void  RecordWrite(TSU32 a_Handle, TSU32 a_Bytes, TSF32 a_fMilliseconds);
    // Closes the record; flushes when more than ms_FlushThreshold are pending.
    void Close(TSU32 a_Handle);

    // Writes the pending records to the statistics file (the first flush of
    // the collector replaces an older file). False while busy, when the file
    // cannot be opened or written; the pending records then stay.
    bool Flush();
    // Appends the file's records. Nothing before the first flush, while busy,
    // or when the file is corrupt (counts and lengths are held to the file's
    // size; a corrupt file is logged).
    void ReadBack(RKIOStatisticsArray & a_Records);
    // ReadBack, then copies of the pending records.
    void Collect(RKIOStatisticsArray & a_Records);
    void DropPending();

    TSU32 GetPendingCount();
    TSU32 GetBase();

private:
    bool ResolvePath(bCString & a_strPhysical);
    // The pending record of a handle, or null; call under the lock.
    SRKFileStatistics * Find(TSU32 a_Handle);

    CRKCriticalSection                    m_Lock;
    RKIOStatisticsArray                   m_Pending;
    bool                                  m_bFileCreated;
    TSU32                                 m_Base;
    std::atomic<bool>                     m_bBusy;
    std::atomic<RKStatisticsPathResolver> m_pfnResolver;
};

#endif
