#include "archivist/ts_iostatistics.h"

#include <cstring>
#include <vector>

#include "archivist/ts_modulelock.h"
#include "bedrock/kernel/ts_codec.h"
#include "bedrock/kernel/ts_datetime.h"
#include "corekit/ts_rkfile.h"

const char * const CRKIOStatistics::ms_pcFilePath = "#K4:/statistics/FSStatistics.dat";

namespace
{
    const char * const s_apcKinds[] = {"Physical file", "Packed / Buffered stream", "Packed / Direct stream"};

    // The smallest record in the file: four empty strings and the block.
    constexpr TSU32 s_MinRecordSize = 4 * 4 + CRKIOStatistics::ms_BlockSize;

    void PutU32(std::vector<TSU8> & a_Out, TSU32 a_Value)
    {
        TSU8 ab[4];
        g_PutU32LE(ab, a_Value);
        a_Out.insert(a_Out.end(), ab, ab + 4);
    }
    void PutF32(std::vector<TSU8> & a_Out, TSF32 a_fValue)
    {
        TSU32 Bits;
        std::memcpy(&Bits, &a_fValue, 4);
        PutU32(a_Out, Bits);
    }
    void PutString(std::vector<TSU8> & a_Out, const bCString & a_strText)
    {
        TSU32 Length = static_cast<TSU32>(a_strText.GetLength());
        PutU32(a_Out, Length);
        if (Length)
        {
            a_Out.insert(a_Out.end(), a_strText.GetText(), a_strText.GetText() + Length);
            a_Out.push_back(0);
        }
    }

    void PutRecord(std::vector<TSU8> & a_Out, const bCString & a_strFlushTime, const SRKFileStatistics & a_Record)
    {
        PutString(a_Out, a_strFlushTime);
        PutString(a_Out, a_Record.StreamKind);
        PutString(a_Out, a_Record.OpenTime);
        PutString(a_Out, a_Record.PhysicalPath);
        a_Out.push_back(a_Record.Closed);
        a_Out.push_back(a_Record.Closed == 0 ? 1 : 0);
        a_Out.push_back(0);
        a_Out.push_back(0);
        PutU32(a_Out, a_Record.BytesRead);
        PutU32(a_Out, a_Record.BytesWritten);
        PutF32(a_Out, a_Record.OpenDuration);
        PutF32(a_Out, a_Record.ReadTime);
        PutU32(a_Out, a_Record.ReadCount);
        PutF32(a_Out, a_Record.SeekTime);
        PutU32(a_Out, a_Record.SeekCount);
        PutF32(a_Out, a_Record.WriteTime);
        PutU32(a_Out, a_Record.WriteCount);
    }

    class CReader
    {
    public:
        CReader(const std::vector<TSU8> & a_Data) : m_Data(a_Data), m_Position(0) {}
        std::size_t Left() const { return m_Data.size() - m_Position; }
        bool        U32(TSU32 & a_Value)
        {
            if (Left() < 4)
                return false;
            const TSU8 * p = m_Data.data() + m_Position;
            a_Value        = g_GetU32LE(p);
            m_Position += 4;
            return true;
        }
        bool F32(TSF32 & a_fValue)
        {
            TSU32 Bits;
            if (!U32(Bits))
                return false;
            std::memcpy(&a_fValue, &Bits, 4);
            return true;
        }
        bool U8(TSU8 & a_Value)
        {
            if (Left() < 1)
                return false;
            a_Value = m_Data[m_Position++];
            return true;
        }
        bool String(bCString & a_strText)
        {
            TSU32 Length;
            if (!U32(Length))
                return false;
            if (Length == 0)
            {
                a_strText.Clear();
                return true;
            }
            // The count is held to the bytes that are there before anything
            // is made of it.
            if (Length >= Left() || m_Data[m_Position + Length] != 0)
                return false;
            a_strText.SetText(reinterpret_cast<const char *>(m_Data.data() + m_Position), static_cast<TSI32>(Length));
            m_Position += Length + 1;
            return true;
        }

    private:
        const std::vector<TSU8> & m_Data;
        std::size_t               m_Position;
    };

    bool ReadRecord(CReader & a_In, SRKFileStatistics & a_Record)
    {
        TSU8 Padding;
        return a_In.String(a_Record.FlushTime) && a_In.String(a_Record.StreamKind) && a_In.String(a_Record.OpenTime) &&
               a_In.String(a_Record.PhysicalPath) && a_In.U8(a_Record.Closed) && a_In.U8(a_Record.OpenAtFlush) &&
               a_In.U8(Padding) && a_In.U8(Padding) && a_In.U32(a_Record.BytesRead) &&
               a_In.U32(a_Record.BytesWritten) && a_In.F32(a_Record.OpenDuration) && a_In.F32(a_Record.ReadTime) &&
               a_In.U32(a_Record.ReadCount) && a_In.F32(a_Record.SeekTime) && a_In.U32(a_Record.SeekCount) &&
               a_In.F32(a_Record.WriteTime) && a_In.U32(a_Record.WriteCount);
    }

    bool WriteAll(void * a_hFile, const void * a_pData, std::size_t a_Size)
    {
        TSU32 Written = 0;
        return a_Size <= 0xFFFFFFFFu && g_RKWriteFile(a_hFile, a_pData, static_cast<TSU32>(a_Size), &Written) &&
               Written == a_Size;
    }
} // namespace

namespace
{
    std::atomic<RKStatisticsPathResolver> s_pfnDefaultResolver{nullptr};
} // namespace

void CRKIOStatistics::SetDefaultPathResolver(RKStatisticsPathResolver a_pfnResolver)
{
    s_pfnDefaultResolver.store(a_pfnResolver, std::memory_order_release);
}

CRKIOStatistics & CRKIOStatistics::GetInstance()
{
    // Never destroyed: streams may close during shut-down.
    static CRKIOStatistics * s_pInstance = new CRKIOStatistics;
    return *s_pInstance;
}

CRKIOStatistics::CRKIOStatistics() : m_bFileCreated(false), m_Base(0), m_bBusy(false), m_pfnResolver(nullptr) {}

void CRKIOStatistics::SetPathResolver(RKStatisticsPathResolver a_pfnResolver)
{
    m_pfnResolver.store(a_pfnResolver, std::memory_order_release);
}

bool CRKIOStatistics::ResolvePath(bCString & a_strPhysical)
{
    RKStatisticsPathResolver pfnResolver = m_pfnResolver.load(std::memory_order_acquire);
    if (!pfnResolver)
        pfnResolver = s_pfnDefaultResolver.load(std::memory_order_acquire);
    return pfnResolver && pfnResolver(bCString(ms_pcFilePath), a_strPhysical) && !a_strPhysical.IsEmpty();
}

SRKFileStatistics * CRKIOStatistics::Find(TSU32 a_Handle)
{
    if (a_Handle < m_Base || a_Handle - m_Base >= static_cast<TSU32>(m_Pending.size()))
        return nullptr;
    return &m_Pending[a_Handle - m_Base];
}

TSU32 CRKIOStatistics::Register(const bCString & a_strPath, TSU32 a_Kind)
{
    bCDateTime Now;
    Now.Update();
    bCString strTime;
    Now.GetTimeString(strTime);
    m_Lock.Lock();
    SRKFileStatistics & Record = m_Pending.emplace_back();
    if (a_Kind < 3)
        Record.StreamKind = s_apcKinds[a_Kind];
    Record.OpenTime     = strTime;
    Record.PhysicalPath = a_strPath;
    Record.OpenTimer.Resume();
    TSU32 Handle = m_Base + static_cast<TSU32>(m_Pending.size() - 1);
    m_Lock.Unlock();
    return Handle;
}

void CRKIOStatistics::RecordRead(TSU32 a_Handle, TSU32 a_Bytes, TSF32 a_fMilliseconds)
{
    m_Lock.Lock();
    if (SRKFileStatistics * pRecord = Find(a_Handle))
    {
        ++pRecord->ReadCount;
        pRecord->BytesRead += a_Bytes;
        pRecord->ReadTime += a_fMilliseconds;
    }
    m_Lock.Unlock();
}

void CRKIOStatistics::RecordSeek(TSU32 a_Handle, TSF32 a_fMilliseconds)
{
    m_Lock.Lock();
    if (SRKFileStatistics * pRecord = Find(a_Handle))
    {
        ++pRecord->SeekCount;
        pRecord->SeekTime += a_fMilliseconds;
    }
    m_Lock.Unlock();
}

void CRKIOStatistics::RecordWrite(TSU32 a_Handle, TSU32 a_Bytes, TSF32 a_fMilliseconds)
{
    m_Lock.Lock();
    if (SRKFileStatistics * pRecord = Find(a_Handle))
    {
        ++pRecord->WriteCount;
        pRecord->BytesWritten += a_Bytes;
        pRecord->WriteTime += a_fMilliseconds;
    }
    m_Lock.Unlock();
}

void CRKIOStatistics::Close(TSU32 a_Handle)
{
    m_Lock.Lock();
    if (SRKFileStatistics * pRecord = Find(a_Handle))
    {
        pRecord->OpenTimer.GetTime(pRecord->OpenDuration);
        pRecord->OpenTimer.Pause();
        pRecord->Closed = 1;
    }
    bool bFlush = static_cast<TSU32>(m_Pending.size()) > ms_FlushThreshold;
    m_Lock.Unlock();
    if (bFlush)
        Flush();
}

bool CRKIOStatistics::Flush()
{
    bCString strPath;
    if (!ResolvePath(strPath))
        return false;
    m_Lock.Lock();
    if (m_bBusy.exchange(true))
    {
        m_Lock.Unlock();
        return false;
    }
    auto Finish = [this](void * a_hFile, bool a_bResult)
    {
        if (g_RKIsValidFileHandle(a_hFile))
            g_RKCloseFile(a_hFile);
        m_bBusy.store(false);
        m_Lock.Unlock();
        return a_bResult;
    };
    void * hFile =
        g_RKCreateFile(strPath.GetText(), m_bFileCreated ? ERKFileCreate_OpenAlways : ERKFileCreate_CreateAlways,
                       ERKFileAccess_ReadWrite, 3, 0x100, nullptr);
    if (!g_RKIsValidFileHandle(hFile))
    {
        g_RKTraceF("Archivist: the statistics file \"%s\" cannot be opened\n", strPath.GetText());
        return Finish(hFile, false);
    }
    TSU32 Stored  = 0;
    TSI64 iOldEnd = 0;
    if (m_bFileCreated)
    {
        TSU8  abCount[4];
        TSU32 Read = 0;
        if (!g_RKSetFilePointer(hFile, 0, nullptr, ERKFileSeek_Begin) || !g_RKReadFile(hFile, abCount, 4, &Read) ||
            Read != 4 || !g_RKGetFileSize(hFile, iOldEnd))
            return Finish(hFile, false);
        Stored = g_GetU32LE(abCount);
    }
    TSU32 Pending = static_cast<TSU32>(m_Pending.size());
    if (Stored > 0xFFFFFFFFu - Pending)
        return Finish(hFile, false);
    bCDateTime Now;
    Now.Update();
    bCString strFlushTime;
    Now.GetTimeString(strFlushTime);
    std::vector<TSU8> Records;
    for (std::size_t i = 0; i < m_Pending.size(); ++i)
        PutRecord(Records, strFlushTime, m_Pending[i]);
    std::vector<TSU8> Count;
    PutU32(Count, Stored + Pending);
    // Records first, the count last: a failed write leaves the count of the
    // records that are whole, and the tail is cut off again.
    bool bOk = g_RKSetFilePointer(hFile, m_bFileCreated ? iOldEnd : 4, nullptr, ERKFileSeek_Begin) &&
               WriteAll(hFile, Records.data(), Records.size()) &&
               g_RKSetFilePointer(hFile, 0, nullptr, ERKFileSeek_Begin) && WriteAll(hFile, Count.data(), 4);
    if (!bOk)
    {
        g_RKTraceF("Archivist: the statistics file \"%s\" cannot be written\n", strPath.GetText());
        if (g_RKSetFilePointer(hFile, m_bFileCreated ? iOldEnd : 0, nullptr, ERKFileSeek_Begin))
            g_RKSetEndOfFile(hFile);
        return Finish(hFile, false);
    }
    m_bFileCreated = true;
    m_Base         = Stored + Pending;
    m_Pending.clear();
    return Finish(hFile, true);
}

void CRKIOStatistics::ReadBack(RKIOStatisticsArray & a_Records)
{
    bCString strPath;
    if (!ResolvePath(strPath))
        return;
    m_Lock.Lock();
    if (!m_bFileCreated || m_bBusy.exchange(true))
    {
        m_Lock.Unlock();
        return;
    }
    std::vector<TSU8> Data;
    void * hFile = g_RKCreateFile(strPath.GetText(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0x100, nullptr);
    TSI64  iSize = 0;
    bool   bRead = false;
    if (g_RKIsValidFileHandle(hFile) && g_RKGetFileSize(hFile, iSize) && iSize >= 0 && iSize <= 0x7FFFFFFF)
    {
        TSU32 Read = 0;
        Data.resize(static_cast<std::size_t>(iSize));
        bRead = g_RKReadFile(hFile, Data.data(), static_cast<TSU32>(iSize), &Read) && Read == iSize;
    }
    if (g_RKIsValidFileHandle(hFile))
        g_RKCloseFile(hFile);
    RKIOStatisticsArray Records;
    bool                bOk = bRead;
    if (bOk)
    {
        CReader In(Data);
        TSU32   Count = 0;
        bOk           = In.U32(Count) && Count <= In.Left() / s_MinRecordSize;
        if (bOk)
            Records.reserve(Count);
        for (TSU32 i = 0; bOk && i < Count; ++i)
            bOk = ReadRecord(In, Records.emplace_back());
    }
    if (bOk)
    {
        for (SRKFileStatistics & Record : Records)
            a_Records.push_back(std::move(Record));
    }
    m_bBusy.store(false);
    m_Lock.Unlock();
    // Reported with no lock of the collector held: the report runs callbacks.
    if (!bOk)
        RKModuleLock::ReportDataFault(
            bCString::GetFormattedString("Archivist: the statistics file \"%s\" is unreadable or corrupt",
                                         strPath.GetText()),
            "archivist/ts_iostatistics", __LINE__);
}

void CRKIOStatistics::Collect(RKIOStatisticsArray & a_Records)
{
    ReadBack(a_Records);
    m_Lock.Lock();
    a_Records.insert(a_Records.end(), m_Pending.begin(), m_Pending.end());
    m_Lock.Unlock();
}

void CRKIOStatistics::DropPending()
{
    m_Lock.Lock();
    m_Pending.clear();
    m_Lock.Unlock();
}

TSU32 CRKIOStatistics::GetPendingCount()
{
    m_Lock.Lock();
    TSU32 Count = static_cast<TSU32>(m_Pending.size());
    m_Lock.Unlock();
    return Count;
}

TSU32 CRKIOStatistics::GetBase()
{
    m_Lock.Lock();
    TSU32 Base = m_Base;
    m_Lock.Unlock();
    return Base;
}
