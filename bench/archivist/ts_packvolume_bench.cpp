// Packed volumes against the plain work underneath: mounting against reading
// and unscrambling the directory, reading entries against pread and
// uncompress of the same bytes, saving against compress plus a raw write,
// lookups through a chain of ten volumes against one, and reads through
// the file-access thread against synchronous opens.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_compressor.h"
#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_module.h"
#include "archivist/ts_packedfolder.h"
#include "archivist/ts_packedvolume.h"
#include "archivist/ts_packformat.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
#ifdef NDEBUG
    // Divides the entry and file counts below; the sizes in bytes of the single files stay the
    // same in both kinds of build.
    constexpr TSU32 s_Scale = 1;
#else
    // A debug (sanitizer) tree only shows that every benchmark runs.
    constexpr TSU32 s_Scale = 20;
#endif
    // 100,000 entries at scale 1 and 5,000 at scale 20, which Generate spreads over 100 or 5
    // folders.
    constexpr TSU32 s_MountEntries = 100000 / s_Scale;
    constexpr TSU32 s_ReadFiles    = 2000 / s_Scale;
    // Both the size of each generated file and the size of the read buffers, so one full read can
    // take a whole file.
    constexpr TSU32 s_ReadSize     = 16384;
    // Saving: 10,000 files of 50 KiB (about 500 MiB) in a Release tree.
    constexpr TSU32 s_SaveFiles = 10000 / (s_Scale * 5);
    constexpr TSU32 s_SaveSize  = 51200;
    constexpr TSU32 s_LazyFiles = 2000 / s_Scale;

    void Silence(void *, const char *) {}

    // Like its namesake in the index benchmark, but with a prefix of its own and without a source
    // file; the unnamed namespaces keep the two types apart.
    struct STempFolder
    {
        STempFolder()
        {
            Root = g_MakeTempFolder("archivist_pakbench_");
            if (Root.empty())
                std::abort();
            g_SetDebugOutputSink(bSDebugOutputSink{&Silence, nullptr});
        }
        ~STempFolder()
        {
            std::error_code Error;
            std::filesystem::remove_all(Root, Error);
        }
        std::string Path(const std::string & a_strName) const { return Root + "/" + a_strName; }
        std::string Root;
    };

    // The function-local static is built at the first call, which lets the generators below ask
    // for paths without caring which benchmark runs first.
    STempFolder & Temp()
    {
        static STempFolder s_Folder;
        return s_Folder;
    }

    // Content that is partly compressible and the same on every run. Bit 6 of the index switches
    // the kind every 64 bytes: 0 to 63 are text, 64 to 127 noise, 128 to 191 text again. Different
    // seeds give different noise, while the text depends on the position alone.
    std::vector<TSU8> MakeData(TSU32 a_Size, TSU32 a_Seed)
    {
        std::vector<TSU8> Data(a_Size);
        TSU32             x = a_Seed * 2654435761u + 1;
        for (TSU32 i = 0; i < a_Size; ++i)
        {
            // The generator also steps on text bytes, so the noise at a given index depends just
            // on the seed and the index. The top byte is used because the low bits of such a
            // generator repeat after short periods.
            x       = x * 214013u + 2531011u;
            Data[i] = (i & 64) ? static_cast<TSU8>(x >> 24) : static_cast<TSU8>("packed volume data "[i % 19]);
        }
        return Data;
    }

    // Names built by appending (GCC 12 misreports "literal" + std::string).
    std::string Join(const char * a_pcHead, TSU32 a_Number, const char * a_pcTail = "")
    {
        std::string strText(a_pcHead);
        strText += std::to_string(a_Number);
        strText += a_pcTail;
        return strText;
    }

    // Writes the whole block with one call and treats a short write as fatal, because a truncated
    // volume or source would spoil the later measurements.
    void WriteFile(const std::string & a_strPath, const void * a_pData, std::size_t a_Size)
    {
        int iFd = ::open(a_strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iFd < 0 || ::write(iFd, a_pData, a_Size) != static_cast<ssize_t>(a_Size))
            std::abort();
        ::close(iFd);
    }

    // A volume written straight from a directory in memory: a_Count files in
    // folders of 1,000, each a_Size bytes, compressed or stored.
    struct SGenerated
    {
        // What the baselines need to reach the same bytes without the volume code: Names are full
        // paths inside the volume, and Contents holds offset and sizes in the same order. The
        // directory occupies the bytes from DirectoryStart up to, but not including, DirectoryEnd.
        std::string                 Path;
        std::vector<std::string>    Names;
        std::vector<SRKPackContent> Contents;
        TSU64                       DirectoryStart = 0;
        TSU64                       DirectoryEnd   = 0;
    };

    // Builds the volume file by hand as header, then entry data, then scrambled directory. The
    // data is gathered first because the header needs its length to say where the directory
    // starts, and the directory needs the offset of each entry. It goes through neither AddFile
    // nor Save of a volume, so no source files are needed on disk.
    SGenerated Generate(const std::string & a_strName, TSU32 a_Count, TSU32 a_Size, bool a_bCompress,
                        const char * a_pcFilePrefix = "file")
    {
        SGenerated        Result;
        CRKPackDirectory  Directory;
        std::vector<TSU8> Data;
        CRKByteArray      Packed;
        CRKZipCompressor  Zip;
        SRKFileTime       Zero{0, 0};
        TSU32             Folder = CRKPackDirectory::ms_Invalid;
        for (TSU32 i = 0; i < a_Count; ++i)
        {
            // Starts a new folder at 0, 1000, 2000 and so on; the files that follow go into it
            // until the next one. File 2345 with the default prefix becomes "f2/file2345.bin".
            if (i % 1000 == 0)
                Folder =
                    Directory.AddFolder(CRKPackDirectory::ms_Root, Join("f", i / 1000).c_str(), 0, Zero, Zero, Zero);
            std::string       strName = Join(a_pcFilePrefix, i, ".bin");
            std::vector<TSU8> Content = MakeData(a_Size, i);
            TSU32 Index = Directory.AddFile(Folder, strName.c_str(), "", 0, 0, a_bCompress ? 2 : 0, Zero, Zero, Zero);
            SRKPackEntry & Entry = Directory.AccessEntry(Index);
            // Must be read before this entry's bytes are appended: the current length of Data is
            // where they will begin, and the header comes before all of them. With stored files of
            // 16 bytes the offsets are the header size plus 0, 16, 32 and so on.
            Entry.DataOffset     = RK_PACK_HEADER_SIZE + Data.size();
            Entry.DecodedSize    = a_Size;
            if (a_bCompress)
            {
                // Packed is reused from file to file; the append and StoredSize both take its
                // length after this call, so they agree with each other. DecodedSize keeps the
                // plain length.
                Zip.CompressBuffer(Content.data(), a_Size, Packed);
                Data.insert(Data.end(), Packed.GetBuffer(), Packed.GetBuffer() + Packed.GetLength());
                Entry.StoredSize = Packed.GetLength();
            }
            else
            {
                Data.insert(Data.end(), Content.begin(), Content.end());
                Entry.StoredSize = a_Size;
            }
            // The same folder number and file name as given to the directory above; if the two
            // drifted apart, the reading benchmarks would look for names that do not exist.
            Result.Names.push_back(Join("f", i / 1000, "/") + strName);
            Result.Contents.push_back(
                SRKPackContent{Entry.DataOffset, Entry.StoredSize, Entry.DecodedSize, 0, Entry.Compression});
        }
        CRKByteArray Records;
        Directory.EncodeDirectory(Records, nullptr);
        // Scrambled in place after encoding, and flagged in the header just below. The flag and
        // this step belong together: a reader goes by the flag to decide whether to undo it.
        CRKInternalEncryptor().Encrypt(Records.GetBuffer(), Records.GetLength());
        SRKPackedVolumeHeader Header;
        Header.ScrambleDirectory = 1;
        // Two stored files of 16 bytes put the directory at header size + 32. The start is also
        // the end of the entry data, so the three inserts below must keep the order header, data,
        // records.
        Header.DirectoryStart    = RK_PACK_HEADER_SIZE + Data.size();
        Header.DirectoryEnd      = Header.DirectoryStart + Records.GetLength();
        TSU8 abHeader[RK_PACK_HEADER_SIZE];
        Header.Encode(abHeader);
        std::vector<TSU8> Volume(abHeader, abHeader + RK_PACK_HEADER_SIZE);
        Volume.insert(Volume.end(), Data.begin(), Data.end());
        Volume.insert(Volume.end(), Records.GetBuffer(), Records.GetBuffer() + Records.GetLength());
        Result.Path = Temp().Path(a_strName);
        WriteFile(Result.Path, Volume.data(), Volume.size());
        Result.DirectoryStart = Header.DirectoryStart;
        Result.DirectoryEnd   = Header.DirectoryEnd;
        return Result;
    }

    // Generated once, by whichever of the mount benchmark and its baseline runs first, and before
    // the timed loop of either. The entries hold just 16 bytes each because mounting is about the
    // directory and not about the content.
    const SGenerated & MountVolume()
    {
        static SGenerated s_Volume = Generate("mount.pak", s_MountEntries, 16, false);
        return s_Volume;
    }
    const SGenerated & StoredVolume()
    {
        static SGenerated s_Volume = Generate("stored.pak", s_ReadFiles, s_ReadSize, false);
        return s_Volume;
    }
    // Same count, sizes and seeds as StoredVolume, so the two differ only in how the content is
    // kept and their throughputs can be compared.
    const SGenerated & CompressedVolume()
    {
        static SGenerated s_Volume = Generate("compressed.pak", s_ReadFiles, s_ReadSize, true);
        return s_Volume;
    }

    // Reads until the stream returns 0, overwriting the buffer from its start each time, and
    // returns the number of bytes. The buffer must not be empty, or a request for 0 bytes would
    // look like the end of the file.
    TSU32 ReadAll(IRKFileStream2 * a_pStream, std::vector<char> & a_Buffer)
    {
        TSU32 Total = 0;
        while (TSU32 Read = a_pStream->Read(a_Buffer.data(), static_cast<TSU32>(a_Buffer.size())))
            Total += Read;
        return Total;
    }
} // namespace

// ---------------------------------------------------------------------------
// Mounting
// ---------------------------------------------------------------------------

static void BM_PackMount_Complete(benchmark::State & a_State)
{
    // Fetched before the loop, which keeps the generation of the volume out of the measured time.
    const SGenerated & Volume = MountVolume();
    for (auto _ : a_State)
    {
        // A new volume object for each pass, so that every mount reads the directory afresh. The
        // AddRef takes the reference which Release gives back, and that release is part of the
        // measured time.
        CRKPackedVolume * pVolume = g_RKNewObject<CRKPackedVolume>();
        pVolume->AddRef();
        if (!pVolume->Open(Volume.Path.c_str(), static_cast<TSU32>(a_State.range(0))))
            a_State.SkipWithError("mount failed");
        pVolume->Release();
    }
    a_State.counters["entries"] = s_MountEntries;
}
// The argument goes to Open unchanged as its flags: one run with none and one with the sparse
// mount flag.
BENCHMARK(BM_PackMount_Complete)->Arg(0)->Arg(RK_PACK_MOUNT_SPARSE)->Unit(benchmark::kMillisecond);

static void BM_Baseline_ReadDirectoryDecrypt(benchmark::State & a_State)
{
    const SGenerated & Volume = MountVolume();
    std::vector<TSU8>  Buffer(Volume.DirectoryEnd - Volume.DirectoryStart);
    for (auto _ : a_State)
    {
        // Opened anew in each pass, as a mount has to do as well.
        int iFd = ::open(Volume.Path.c_str(), O_RDONLY);
        if (::pread(iFd, Buffer.data(), Buffer.size(), static_cast<off_t>(Volume.DirectoryStart)) !=
            static_cast<ssize_t>(Buffer.size()))
            a_State.SkipWithError("short read");
        ::close(iFd);
        // Works in place, so the buffer holds plain records afterwards. The pread at the top of
        // the next pass brings the scrambled bytes back before they are decrypted again.
        CRKInternalEncryptor().Decrypt(Buffer.data(), static_cast<TSU32>(Buffer.size()));
        benchmark::DoNotOptimize(Buffer.data());
    }
}
BENCHMARK(BM_Baseline_ReadDirectoryDecrypt)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Reading entries
// ---------------------------------------------------------------------------

static void ReadEveryFile(benchmark::State & a_State, const SGenerated & a_Volume, bool a_bBuffered)
{
    // Mounts once, outside the timing, then opens, reads and releases each named file per pass.
    // a_bBuffered goes straight to CreateFile and selects the kind of stream.
    CRKPackedVolume * pVolume = g_RKNewObject<CRKPackedVolume>();
    pVolume->AddRef();
    if (!pVolume->Open(a_Volume.Path.c_str(), 0))
    {
        a_State.SkipWithError("mount failed");
        pVolume->Release();
        return;
    }
    std::vector<char> Buffer(s_ReadSize);
    for (auto _ : a_State)
    {
        for (const std::string & strName : a_Volume.Names)
        {
            IRKFileStream2 * pStream =
                pVolume->CreateFile(strName.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, a_bBuffered);
            if (!pStream)
            {
                a_State.SkipWithError("open failed");
                break;
            }
            // The total goes to DoNotOptimize so that the compiler cannot treat the reading as
            // unused work.
            benchmark::DoNotOptimize(ReadAll(pStream, Buffer));
            pStream->Release();
        }
    }
    pVolume->Release();
    // The cast comes first so that the whole product is formed in 64 bits. A pass covers 2,000 *
    // 16,384 = 32,768,000 bytes at scale 1, and 132 passes would already exceed 32 bits.
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * s_ReadFiles * s_ReadSize);
}

static void BM_PackRead_StoredDirect(benchmark::State & a_State)
{
    ReadEveryFile(a_State, StoredVolume(), false);
}
BENCHMARK(BM_PackRead_StoredDirect)->Unit(benchmark::kMillisecond);

// Uses the offsets noted by Generate and one descriptor for all passes, so no name is looked up
// and no stream is created: this is the floor for StoredDirect.
static void BM_Baseline_PreadRanges(benchmark::State & a_State)
{
    const SGenerated & Volume = StoredVolume();
    std::vector<char>  Buffer(s_ReadSize);
    int                iFd = ::open(Volume.Path.c_str(), O_RDONLY);
    for (auto _ : a_State)
        for (const SRKPackContent & Content : Volume.Contents)
            benchmark::DoNotOptimize(
                ::pread(iFd, Buffer.data(), Content.StoredSize, static_cast<off_t>(Content.DataOffset)));
    ::close(iFd);
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * s_ReadFiles * s_ReadSize);
}
BENCHMARK(BM_Baseline_PreadRanges)->Unit(benchmark::kMillisecond);

static void BM_PackRead_CompressedBuffered(benchmark::State & a_State)
{
    ReadEveryFile(a_State, CompressedVolume(), true);
}
BENCHMARK(BM_PackRead_CompressedBuffered)->Unit(benchmark::kMillisecond);

// Decodes the same compressed entries as CompressedBuffered, but without opens, look-ups or file
// reads inside the loop.
static void BM_Baseline_UncompressStored(benchmark::State & a_State)
{
    const SGenerated & Volume = CompressedVolume();
    // The stored bytes in memory already: the baseline is zlib alone.
    std::vector<std::vector<TSU8>> Stored;
    int                            iFd = ::open(Volume.Path.c_str(), O_RDONLY);
    for (const SRKPackContent & Content : Volume.Contents)
    {
        Stored.emplace_back(Content.StoredSize);
        [[maybe_unused]] ssize_t iRead =
            ::pread(iFd, Stored.back().data(), Content.StoredSize, static_cast<off_t>(Content.DataOffset));
    }
    ::close(iFd);
    std::vector<TSU8> Out(s_ReadSize);
    for (auto _ : a_State)
        for (const std::vector<TSU8> & Bytes : Stored)
        {
            // uncompress takes the room in Out through Size and overwrites it with the length
            // produced, so it has to be set again before each call.
            uLongf Size = s_ReadSize;
            benchmark::DoNotOptimize(::uncompress(Out.data(), &Size, Bytes.data(), Bytes.size()));
        }
    // Counts decoded bytes, as ReadEveryFile does, and not the smaller number of stored ones;
    // otherwise the two rates could not be compared.
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * s_ReadFiles * s_ReadSize);
}
BENCHMARK(BM_Baseline_UncompressStored)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

namespace
{
    // Writes the source files once and returns their paths; the save benchmark and its baseline
    // share them, so both compress identical input. The folder must be made first, because opening
    // with O_CREAT does not create missing parent folders.
    const std::vector<std::string> & SaveSources()
    {
        static std::vector<std::string> s_Sources = []
        {
            std::vector<std::string> Sources;
            ::mkdir(Temp().Path("src").c_str(), 0755);
            for (TSU32 i = 0; i < s_SaveFiles; ++i)
            {
                Sources.push_back(Temp().Path(Join("src/s", i)));
                std::vector<TSU8> Data = MakeData(s_SaveSize, i + 7);
                WriteFile(Sources.back(), Data.data(), Data.size());
            }
            return Sources;
        }();
        return s_Sources;
    }
} // namespace

static void BM_PackSave_Compressed(benchmark::State & a_State)
{
    const std::vector<std::string> & Sources   = SaveSources();
    std::string                      strTarget = Temp().Path("saved.pak");
    // The whole life of a volume is timed: creating it, adding the files, saving and releasing.
    // AddFolder comes first since the names that follow lie in "data".
    for (auto _ : a_State)
    {
        IRKPackedVolume2 * pVolume = g_RKGetPackedServices().CreatePackFile();
        SRKFileData        Data{};
        pVolume->AddFolder("data", Data);
        for (TSU32 i = 0; i < Sources.size(); ++i)
            pVolume->AddFile(Join("data/f", i).c_str(), Sources[i].c_str(), 0, 0, 2);
        if (!pVolume->Save(strTarget.c_str(), SRKPackOptions()))
            a_State.SkipWithError("save failed");
        pVolume->Release();
    }
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * Sources.size() * s_SaveSize);
}
// Fixed to one pass, as a single save already handles the complete set of sources and is long
// enough to time.
BENCHMARK(BM_PackSave_Compressed)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_Baseline_CompressAndWrite(benchmark::State & a_State)
{
    const std::vector<std::string> & Sources   = SaveSources();
    std::string                      strTarget = Temp().Path("baseline.bin");
    std::vector<TSU8>                In(s_SaveSize);
    // compressBound gives the largest size compress2 can need for this input, so noise that does
    // not shrink still fits.
    std::vector<TSU8>                Out(compressBound(s_SaveSize));
    for (auto _ : a_State)
    {
        int iOut = ::open(strTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (const std::string & strSource : Sources)
        {
            // Each source is exactly s_SaveSize bytes, the size of In, so a single read is meant
            // to fetch it whole.
            int                      iIn   = ::open(strSource.c_str(), O_RDONLY);
            [[maybe_unused]] ssize_t iRead = ::read(iIn, In.data(), In.size());
            ::close(iIn);
            // Room on the way in, compressed length on the way out. Without this reset the second
            // file would get only as much room as the first one used.
            uLongf Size = Out.size();
            ::compress2(Out.data(), &Size, In.data(), In.size(), Z_DEFAULT_COMPRESSION);
            // The outputs follow one another in a single file, with no directory, names or header;
            // the distance to PackSave is what the volume format adds.
            [[maybe_unused]] ssize_t iWritten = ::write(iOut, Out.data(), Size);
        }
        ::close(iOut);
    }
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * Sources.size() * s_SaveSize);
}
BENCHMARK(BM_Baseline_CompressAndWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------
// Chains
// ---------------------------------------------------------------------------

namespace
{
    // Ten volumes of 1,000 files each in a folder of the same name, with
    // names of their own; a hit looks for a file of the oldest, so it is
    // asked of the nine newer volumes first.
    CRKPackedVolumeChain * MakeChain(TSU32 a_Volumes)
    {
        // The ten files are generated once, whatever a_Volumes is, while the chain is built anew
        // for each call. As there are ten, a_Volumes must not be greater than 10.
        static std::vector<SGenerated> s_Volumes = []
        {
            std::vector<SGenerated> Volumes;
            // The prefix keeps the volumes apart: volume 3 holds "f0/v3file0.bin" to
            // "f0/v3file999.bin". With 1,000 files each, i / 1000 stays 0 and f0 is the one folder
            // in all of them.
            for (TSU32 i = 0; i < 10; ++i)
                Volumes.push_back(Generate(Join("chain", i, ".pak"), 1000, 16, false, Join("v", i, "file").c_str()));
            return Volumes;
        }();
        CRKPackedVolumeChain * pChain = g_RKNewObject<CRKPackedVolumeChain>();
        pChain->AddRef();
        // Mounted in index order, so volume 0 is the oldest and with ten volumes the last to be
        // asked. The caller owns the reference taken above and has to release the chain.
        for (TSU32 i = 0; i < a_Volumes; ++i)
            pChain->MountPack(s_Volumes[i].Path.c_str(), 0);
        return pChain;
    }

    void ChainLookup(benchmark::State & a_State, TSU32 a_Volumes, bool a_bHit)
    {
        CRKPackedVolumeChain * pChain = MakeChain(a_Volumes);
        TSU32                  i      = 0;
        for (auto _ : a_State)
        {
            // Hits go round the 1,000 files of volume 0, while misses repeat one name that no
            // volume holds. Building the string is part of the measured time in both cases.
            std::string      strName = a_bHit ? Join("f0/v0file", i++ % 1000, ".bin") : std::string("f0/missing.bin");
            IRKFileStream2 * pStream =
                pChain->CreateFile(strName.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, false);
            // On a miss a null stream is the expected result and there is nothing to release; it
            // counts as an error only when a hit was asked for.
            if (pStream)
                pStream->Release();
            else if (a_bHit)
                a_State.SkipWithError("lookup failed");
        }
        pChain->Release();
    }
} // namespace

static void BM_ChainCreateFile_Hit(benchmark::State & a_State)
{
    ChainLookup(a_State, static_cast<TSU32>(a_State.range(0)), true);
}
// With 1 the oldest volume is the only one and answers at once; with 10 it is behind nine others.
BENCHMARK(BM_ChainCreateFile_Hit)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

static void BM_ChainCreateFile_Miss(benchmark::State & a_State)
{
    ChainLookup(a_State, static_cast<TSU32>(a_State.range(0)), false);
}
BENCHMARK(BM_ChainCreateFile_Miss)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Asynchronous reads
// ---------------------------------------------------------------------------

namespace
{
    // The shared state of one pass: the callback writes it and the benchmark thread polls it,
    // hence the atomics. SecondServedAt counts from 1, so 0 means that the request has not been
    // recorded.
    struct SLazyRun
    {
        std::atomic<TSU32> Served{0};
        std::atomic<TSU32> SecondServedAt{0};
    };

    // Sets up the files and the module once for both the asynchronous and the synchronous
    // benchmark. The pointer is kept for the rest of the run and is not released here.
    IRKModuleArchivist * LazyModule()
    {
        static IRKModuleArchivist * s_pModule = []
        {
            std::string strDir = Temp().Path("lazy");
            ::mkdir(strDir.c_str(), 0755);
            for (TSU32 i = 0; i < s_LazyFiles; ++i)
            {
                std::vector<TSU8> Data = MakeData(4096, i);
                WriteFile(strDir + Join("/f", i), Data.data(), Data.size());
            }
            IRKModuleArchivist * pModule = RKArchivist_QueryModule();
            // From the outside in: volume, then directory, then the mount onto it. After that
            // "#K4:/bench/f7" stands for the file f7 in the temporary folder.
            pModule->CreateVolume("K4");
            pModule->CreateDirectoryA("#K4:/bench");
            pModule->MountDirectory("#K4:/bench", strDir.c_str(), 0x4);
            return pModule;
        }();
        return s_pModule;
    }
} // namespace

static void BM_LazyRead_2000(benchmark::State & a_State)
{
    IRKModuleArchivist * pModule = LazyModule();
    for (auto _ : a_State)
    {
        // Lives in this pass alone, and callbacks reach it through the address in UserData, so the
        // pass must not end while requests are still outstanding.
        SLazyRun            Run;
        SRKAsynFileReadDesc Desc;
        Desc.UserData = reinterpret_cast<std::uintptr_t>(&Run);
        // Records when the second request (the oldest one that has to wait)
        // is served: with the queue's rule (the first entry, the newest moved
        // into its place) an early read can wait behind later ones.
        Desc.ReadCallback = [](IRKFileStream2 * a_pStream, std::uintptr_t a_UserData, const bCString & a_strPath)
        {
            SLazyRun * pRun = reinterpret_cast<SLazyRun *>(a_UserData);
            char       acBuffer[4096];
            // A null stream skips the read but is still counted below, so a failed open reported
            // through the callback does not keep the waiting loop from ending.
            if (a_pStream)
                a_pStream->Read(acBuffer, sizeof(acBuffer));
            // fetch_add returns the count before the addition, so the first request served gets
            // position 1.
            TSU32 Position = pRun->Served.fetch_add(1) + 1;
            // Compares the last three characters: "#K4:/bench/f1" matches, while f11 ends in "f11"
            // and f21 in "f21". The slash is what makes the match unique. The path must have at
            // least three characters, which the names used here do.
            if (std::strcmp(a_strPath.GetText() + a_strPath.GetLength() - 3, "/f1") == 0)
                pRun->SecondServedAt.store(Position);
        };
        std::vector<IRKFileStream2 *> Streams;
        // All requests are issued before the wait begins, so they can queue up behind one another.
        // The returned streams are kept, because the reference to each has to be released
        // afterwards.
        for (TSU32 i = 0; i < s_LazyFiles; ++i)
            Streams.push_back(pModule->CreateFileA(Join("#K4:/bench/f", i).c_str(), ERKFileCreate_OpenExisting,
                                                   ERKFileAccess_Read, 1, 0, &Desc));
        // Gives up the time slice while it waits, so that the thread serving the requests can run
        // even on a machine with few cores.
        while (Run.Served.load() < s_LazyFiles)
            std::this_thread::yield();
        for (IRKFileStream2 * pStream : Streams)
            if (pStream)
                pStream->Release();
        // Assigned in each pass, so the reported number is that of the last one and not an
        // average.
        a_State.counters["second_request_served_at"] = Run.SecondServedAt.load();
    }
}
// Wall-clock time, because the reads run on another thread and the CPU time of this one would miss
// them. The baseline below uses it too, so that the two can be compared.
BENCHMARK(BM_LazyRead_2000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Baseline_SyncCreateFileRead_2000(benchmark::State & a_State)
{
    IRKModuleArchivist * pModule = LazyModule();
    char                 acBuffer[4096];
    for (auto _ : a_State)
        for (TSU32 i = 0; i < s_LazyFiles; ++i)
        {
            // The null in place of a descriptor asks for an ordinary open: the stream is read
            // here, on the calling thread, before the next file is opened.
            IRKFileStream2 * pStream = pModule->CreateFileA(Join("#K4:/bench/f", i).c_str(), ERKFileCreate_OpenExisting,
                                                            ERKFileAccess_Read, 1, 0, nullptr);
            if (pStream)
            {
                pStream->Read(acBuffer, sizeof(acBuffer));
                pStream->Release();
            }
        }
}
BENCHMARK(BM_Baseline_SyncCreateFileRead_2000)->Unit(benchmark::kMillisecond)->UseRealTime();
