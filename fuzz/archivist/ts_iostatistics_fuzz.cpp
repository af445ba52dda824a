// Reads an I/O statistics file ("FSStatistics.dat") from arbitrary bytes with
// CRKIOStatistics::ReadBack, then flushes a record onto it and reads it back
// again, as the module does when statistics collect across flushes.
// Whatever the input, nothing may fault, hang or allocate beyond what the
// bytes can hold: no file yields more records than its bytes can carry, and
// reading one file twice gives the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "archivist/ts_iostatistics.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/ts_rkfile.h"

namespace
{
    void Silence(void *, const char *) {}

    // A folder of the run's own under the temporary folder (TMPDIR), made
    // with a name no other process can guess, so that no file another user
    // placed at a known name is written through. Kept until the process ends;
    // the folder and its file are removed at exit.
    const std::string & StatisticsPath()
    {
        static const std::string * s_pPath = []
        {
            std::string strFolder =
                std::filesystem::temp_directory_path().string() + "/kalder_fuzz_iostatistics_XXXXXX";
            if (!::mkdtemp(strFolder.data()))
                std::abort();
            return new std::string(strFolder + "/FSStatistics.dat");
        }();
        return *s_pPath;
    }

    bool Resolve(const bCString &, bCString & a_strPhysical)
    {
        a_strPhysical = StatisticsPath().c_str();
        return true;
    }

    // The smallest stored record: four empty strings and the 40-byte block.
    constexpr std::size_t ms_MinRecordSize = 4 * 4 + CRKIOStatistics::ms_BlockSize;

    bool WriteFile(const std::uint8_t * a_pData, std::size_t a_Size)
    {
        void * hFile =
            g_RKCreateFile(StatisticsPath().c_str(), ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0, nullptr);
        if (!g_RKIsValidFileHandle(hFile))
            return false;
        TSU32 Written = 0;
        bool  bWhole =
            a_Size == 0 || (g_RKWriteFile(hFile, a_pData, static_cast<TSU32>(a_Size), &Written) && Written == a_Size);
        g_RKCloseFile(hFile);
        return bWhole;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    // A collector of its own whose first flush has made the file, so that
    // ReadBack reads whatever the file holds.
    static CRKIOStatistics * s_pCollector = []
    {
        g_SetDebugOutputSink(bSDebugOutputSink{&Silence, nullptr});
        std::atexit(
            []
            {
                std::error_code Ignored;
                std::filesystem::remove_all(std::filesystem::path(StatisticsPath()).parent_path(), Ignored);
            });
        CRKIOStatistics * pCollector = new CRKIOStatistics;
        pCollector->SetPathResolver(&Resolve);
        if (!pCollector->Flush())
            std::abort();
        return pCollector;
    }();
    if (a_Size > 0x7FFFFFFF || !WriteFile(a_pData, a_Size))
        return 0;

    RKIOStatisticsArray First;
    s_pCollector->ReadBack(First);
    if (First.size() > a_Size / ms_MinRecordSize)
        std::abort();
    RKIOStatisticsArray Again;
    s_pCollector->ReadBack(Again);
    if (Again.size() != First.size())
        std::abort();
    for (std::size_t i = 0; i < First.size(); ++i)
        if (!(First[i].PhysicalPath == Again[i].PhysicalPath) || First[i].BytesRead != Again[i].BytesRead ||
            First[i].WriteCount != Again[i].WriteCount)
            std::abort();

    // One more record flushed onto the file as it stands, then read back.
    TSU32 Handle = s_pCollector->Register(bCString("fuzz.bin"), 0);
    s_pCollector->RecordRead(Handle, 10, 0.5f);
    s_pCollector->Close(Handle);
    s_pCollector->Flush();
    s_pCollector->DropPending();
    RKIOStatisticsArray After;
    s_pCollector->ReadBack(After);
    if (After.size() > (a_Size + 256) / ms_MinRecordSize)
        std::abort();
    return 0;
}
