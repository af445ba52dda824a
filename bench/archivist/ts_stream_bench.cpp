// File streams, compression, scrambling and mappings against the plain
// system calls, zlib and memcpy doing the same work in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_compressor.h"
#include "archivist/ts_filemapping.h"
#include "archivist/ts_filestream.h"
#include "bedrock/kernel/ts_string.h"
#include "bench/ts_benchheap.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
#ifdef NDEBUG
    constexpr std::size_t s_uScale = 1;
#else
    // A debug (sanitizer) tree only shows that every benchmark runs; its
    // times mean nothing, so it works on a sixteenth of the data.
    constexpr std::size_t s_uScale = 16;
#endif
    // 256 MiB at scale 1 and 16 MiB at scale 16; the medium size below is 64 MiB or 4 MiB. Both
    // are whole multiples of the 64 KiB and 256 KiB chunks used further down.
    constexpr std::size_t s_uLargeFile = (256u << 20) / s_uScale;
    constexpr std::size_t s_uMedium    = (64u << 20) / s_uScale;
    constexpr TSU32       s_Chunk      = 64u << 10;

    // Mixed data: runs of text-like bytes and runs of noise, so that deflate
    // has real work of both kinds.
    std::vector<TSU8> MakeMixed(std::size_t a_Size)
    {
        std::vector<TSU8> Data(a_Size);
        // A fixed seed, so every call gives the same bytes for the same size. The scrambler check
        // relies on comparing with such data, and benchmarks and baselines get equal input.
        TSU32             x = 12345;
        for (std::size_t i = 0; i < a_Size; ++i)
        {
            x = x * 214013u + 2531011u;
            // Works in blocks of 4,096 bytes, one of noise followed by two of text: bytes 0 to
            // 4,095 are noise, 4,096 to 12,287 text, and noise starts again at 12,288.
            if ((i >> 12) % 3 == 0)
                Data[i] = static_cast<TSU8>(x >> 24);
            else
                Data[i] = static_cast<TSU8>("the quick brown fox jumps over the lazy dog "[(i + (x >> 28)) % 44]);
        }
        return Data;
    }

    // One temporary folder for the run, removed at exit.
    struct STempFolder
    {
        // Sets up just the folder; the input files are made by MakeFile when a benchmark first
        // asks for them.
        STempFolder()
        {
            Root = g_MakeTempFolder("archivist_bench_");
            if (Root.empty())
                std::abort();
        }
        ~STempFolder()
        {
            std::error_code Error;
            std::filesystem::remove_all(Root, Error);
        }
        std::string Root;
    };

    STempFolder & Temp()
    {
        static STempFolder s_Folder;
        return s_Folder;
    }

    // Returns the path of a test file, making it at the first request. A file that exists is
    // returned as it is, without looking at a_Size, so a name must go with one size throughout:
    // "large.bin" with s_uLargeFile and "medium.bin" with s_uMedium.
    std::string MakeFile(const char * a_pcName, std::size_t a_Size)
    {
        std::string strPath = Temp().Root + "/" + a_pcName;
        if (::access(strPath.c_str(), F_OK) == 0)
            return strPath;
        std::vector<TSU8> Data = MakeMixed(a_Size);
        int               iFd  = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A partly written file would be picked up by the access check next time, so a short write
        // ends the run at once.
        if (iFd < 0 || ::write(iFd, Data.data(), Data.size()) != static_cast<ssize_t>(Data.size()))
            std::abort();
        ::close(iFd);
        return strPath;
    }

    // Creates an object and takes one reference to it; each call needs a matching Release.
    template <class T> T * New()
    {
        T * p = g_RKNewObject<T>();
        p->AddRef();
        return p;
    }

    // --- Sequential physical reads -------------------------------------

    void BM_PhysicalFileStream_Read64K(benchmark::State & a_State)
    {
        std::string       strPath = MakeFile("large.bin", s_uLargeFile);
        std::vector<TSU8> Buffer(s_Chunk);
        for (auto _ : a_State)
        {
            // Opening and releasing the stream are timed along with the reads, as open and close
            // are in the baseline.
            CRKPhysicalFileStream * pStream = New<CRKPhysicalFileStream>();
            if (!pStream->Open(bCString(strPath.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0))
                std::abort();
            std::size_t uTotal = 0;
            // Read returns the number of bytes delivered, and 0 ends the loop. At scale 1 and with
            // full chunks that is 4,096 reads and the one that finds the end.
            while (TSU32 Read = pStream->Read(Buffer.data(), s_Chunk))
                uTotal += Read;
            benchmark::DoNotOptimize(uTotal);
            pStream->Release();
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uLargeFile));
    }
    BENCHMARK(BM_PhysicalFileStream_Read64K)->Unit(benchmark::kMillisecond);

    void BM_Baseline_RawRead64K(benchmark::State & a_State)
    {
        std::string       strPath = MakeFile("large.bin", s_uLargeFile);
        std::vector<TSU8> Buffer(s_Chunk);
        for (auto _ : a_State)
        {
            // The plain counterpart of Read64K: same file, same chunk, same summing of the counts.
            int iFd = ::open(strPath.c_str(), O_RDONLY);
            ::posix_fadvise(iFd, 0, 0, POSIX_FADV_SEQUENTIAL);
            std::size_t uTotal = 0;
            ssize_t     iRead;
            // read returns 0 at the end and a negative value on failure; both stop the loop, which
            // is why iRead has to be signed.
            while ((iRead = ::read(iFd, Buffer.data(), s_Chunk)) > 0)
                uTotal += static_cast<std::size_t>(iRead);
            benchmark::DoNotOptimize(uTotal);
            ::close(iFd);
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uLargeFile));
    }
    BENCHMARK(BM_Baseline_RawRead64K)->Unit(benchmark::kMillisecond);

    // --- Buffered open -------------------------------------------------

    void BM_PhysicalBufferedFileStream_Open(benchmark::State & a_State)
    {
        std::string strPath = MakeFile("medium.bin", s_uMedium);
        for (auto _ : a_State)
        {
            // Times Open alone, with no Read in the loop. The whole file is still counted as
            // processed, to match the baseline, which brings all of its bytes into memory.
            CRKPhysicalBufferedFileStream * pStream = New<CRKPhysicalBufferedFileStream>();
            if (!pStream->Open(bCString(strPath.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0))
                std::abort();
            benchmark::DoNotOptimize(pStream->GetSize());
            pStream->Release();
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_PhysicalBufferedFileStream_Open)->Unit(benchmark::kMillisecond);

    void BM_Baseline_ReadIntoVector(benchmark::State & a_State)
    {
        std::string strPath = MakeFile("medium.bin", s_uMedium);
        for (auto _ : a_State)
        {
            int               iFd = ::open(strPath.c_str(), O_RDONLY);
            // Allocated and zero-filled in each pass, and that cost belongs to the measured time.
            std::vector<TSU8> Data(s_uMedium);
            std::size_t       uDone = 0;
            // A read may deliver less than asked, so the loop goes on behind the bytes already
            // there until the vector is full. End of file or an error stops it early.
            while (uDone < Data.size())
            {
                ssize_t iRead = ::read(iFd, Data.data() + uDone, Data.size() - uDone);
                if (iRead <= 0)
                    break;
                uDone += static_cast<std::size_t>(iRead);
            }
            benchmark::DoNotOptimize(Data.data());
            ::close(iFd);
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Baseline_ReadIntoVector)->Unit(benchmark::kMillisecond);

    // --- Small memory-stream writes --------------------------------------

    void BM_MemoryStream_Write16(benchmark::State & a_State)
    {
        // Fifteen characters and the terminating zero make exactly 16 bytes, so the write below
        // covers the array and no more.
        const char acRecord[16] = "0123456789ABCDE";
        for (auto _ : a_State)
        {
            CRKMemoryStream * pStream = New<CRKMemoryStream>();
            // One million records make 16,000,000 bytes, built from an empty stream each time so
            // that all the growth is included. The count does not depend on s_uScale.
            for (int i = 0; i < 1000000; ++i)
                pStream->Write(acRecord, 16);
            benchmark::DoNotOptimize(pStream->GetBuffer());
            pStream->Release();
        }
    }
    // The baseline has the same Setup call, so both run after the same heap preparation.
    BENCHMARK(BM_MemoryStream_Write16)->Setup(g_FixBenchHeap)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VectorAppend16(benchmark::State & a_State)
    {
        const char acRecord[16] = "0123456789ABCDE";
        for (auto _ : a_State)
        {
            std::vector<TSU8> Data;
            // The vector grows by its own policy, with no reserve, so that it too pays for its
            // reallocations.
            for (int i = 0; i < 1000000; ++i)
                Data.insert(Data.end(), acRecord, acRecord + 16);
            benchmark::DoNotOptimize(Data.data());
        }
    }
    BENCHMARK(BM_Baseline_VectorAppend16)->Setup(g_FixBenchHeap)->Unit(benchmark::kMillisecond);

    // --- Compression -------------------------------------------------------

    const std::vector<TSU8> & Mixed()
    {
        static const std::vector<TSU8> s_Data = MakeMixed(s_uMedium);
        return s_Data;
    }

    // The reference input for all the decompression benchmarks, made by zlib itself and not by the
    // compressor under test, so a mistake there cannot hide in its own round trip.
    const std::vector<TSU8> & Deflated()
    {
        static const std::vector<TSU8> s_Packed = []
        {
            // Enters compress2 as the room available and leaves it as the length written; the
            // resize then cuts the vector from the upper bound down to the real data.
            uLongf            Size = compressBound(Mixed().size());
            std::vector<TSU8> Out(Size);
            compress2(Out.data(), &Size, Mixed().data(), Mixed().size(), Z_DEFAULT_COMPRESSION);
            Out.resize(Size);
            return Out;
        }();
        return s_Packed;
    }

    void BM_Zip_CompressStream_Memory(benchmark::State & a_State)
    {
        CRKZipCompressor * pZip    = New<CRKZipCompressor>();
        CRKMemoryStream *  pSource = New<CRKMemoryStream>();
        // Filled once before the loop, so neither producing the data nor copying it into the
        // stream is timed.
        pSource->Write(Mixed().data(), static_cast<TSU32>(Mixed().size()));
        for (auto _ : a_State)
        {
            CRKMemoryStream * pOut = New<CRKMemoryStream>();
            // Each pass has to start at byte 0, wherever the filling write or the previous pass
            // has left the position.
            pSource->SetPosition(0, ERKFileSeek_Begin);
            if (!pZip->Compress(pSource, pOut))
                std::abort();
            benchmark::DoNotOptimize(pOut->GetLength());
            pOut->Release();
        }
        pSource->Release();
        pZip->Release();
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Zip_CompressStream_Memory)->Unit(benchmark::kMillisecond);

    // zlib's own stream loop with the same chunking into a growing vector.
    void BM_Baseline_Deflate(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            std::vector<TSU8> Out;
            z_stream          Stream{};
            deflateInit(&Stream, Z_DEFAULT_COMPRESSION);
            // The complete input is handed over at once, so Z_FINISH can be used from the first
            // call and the loop only has to supply more output room. next_in is not const in
            // zlib's interface, hence the cast.
            Stream.next_in  = const_cast<Bytef *>(Mixed().data());
            Stream.avail_in = static_cast<uInt>(Mixed().size());
            int iResult;
            do
            {
                std::size_t uOld = Out.size();
                Out.resize(uOld + 0x40000);
                // Taken again after each resize, since growing may move the vector's storage. An
                // older pointer would then point into freed memory.
                Stream.next_out  = Out.data() + uOld;
                Stream.avail_out = 0x40000;
                iResult          = deflate(&Stream, Z_FINISH);
                // Cuts off the unused part of the chunk, so the next one follows without a gap. If
                // 0x1000 bytes were left over, 0x3F000 of the 0x40000 are kept.
                Out.resize(uOld + 0x40000 - Stream.avail_out);
            } while (iResult != Z_STREAM_END);
            deflateEnd(&Stream);
            benchmark::DoNotOptimize(Out.data());
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Baseline_Deflate)->Unit(benchmark::kMillisecond);

    void BM_Zip_DecompressStream_Memory(benchmark::State & a_State)
    {
        CRKZipCompressor * pZip    = New<CRKZipCompressor>();
        CRKMemoryStream *  pSource = New<CRKMemoryStream>();
        // Calling Deflated here, before the loop, also makes sure that the compressed data is
        // built outside the timing.
        pSource->Write(Deflated().data(), static_cast<TSU32>(Deflated().size()));
        for (auto _ : a_State)
        {
            CRKMemoryStream * pOut = New<CRKMemoryStream>();
            pSource->SetPosition(0, ERKFileSeek_Begin);
            // The length check catches a decompressor that reports success but stops early, which
            // would otherwise appear as a good time.
            if (!pZip->Decompress(pSource, pOut) || pOut->GetLength() != s_uMedium)
                std::abort();
            pOut->Release();
        }
        pSource->Release();
        pZip->Release();
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Zip_DecompressStream_Memory)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Inflate(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            // A block grown by doubling with realloc: nothing is zero-filled
            // and the bytes move only when realloc cannot grow in place.
            TSU8 *      pOut      = nullptr;
            std::size_t uSize     = 0;
            std::size_t uCapacity = 0;
            z_stream    Stream{};
            inflateInit(&Stream);
            Stream.next_in  = const_cast<Bytef *>(Deflated().data());
            Stream.avail_in = static_cast<uInt>(Deflated().size());
            int iResult;
            do
            {
                // Keeps the rule that at least 0x40000 bytes are free before each inflate call.
                // One doubling is enough: uSize never exceeds uCapacity, so twice the capacity
                // leaves at least the old capacity free, and that is 0x40000 or more. The first
                // round starts from null, where realloc acts like malloc.
                if (uCapacity - uSize < 0x40000)
                {
                    uCapacity = uCapacity ? uCapacity * 2 : 0x40000;
                    pOut      = static_cast<TSU8 *>(std::realloc(pOut, uCapacity));
                    if (!pOut)
                        std::abort();
                }
                // Computed after the possible realloc, which may have moved the block.
                Stream.next_out  = pOut + uSize;
                Stream.avail_out = 0x40000;
                iResult          = inflate(&Stream, Z_NO_FLUSH);
                uSize += 0x40000 - Stream.avail_out;
            } while (iResult == Z_OK);
            inflateEnd(&Stream);
            benchmark::DoNotOptimize(pOut);
            std::free(pOut);
            if (uSize != s_uMedium)
                std::abort();
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Baseline_Inflate)->Unit(benchmark::kMillisecond);

    void BM_Zip_CompressStream_File(benchmark::State & a_State)
    {
        std::string        strIn  = MakeFile("medium.bin", s_uMedium);
        std::string        strOut = Temp().Root + "/packed.z";
        CRKZipCompressor * pZip   = New<CRKZipCompressor>();
        for (auto _ : a_State)
        {
            // Both streams are opened in every pass: the input has to start at the beginning
            // again, and the output is created anew so that an earlier result does not remain in
            // it.
            CRKPhysicalFileStream * pIn  = New<CRKPhysicalFileStream>();
            CRKPhysicalFileStream * pOut = New<CRKPhysicalFileStream>();
            pIn->Open(bCString(strIn.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0);
            pOut->Open(bCString(strOut.c_str()), ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0);
            if (!pZip->Compress(pIn, pOut))
                std::abort();
            // Releasing is part of the timed pass, just as the close calls are in the baseline.
            pIn->Release();
            pOut->Release();
        }
        pZip->Release();
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Zip_CompressStream_File)->Unit(benchmark::kMillisecond);

    // The same file to file with deflate called directly in 256 KiB chunks.
    void BM_Baseline_DeflateFile(benchmark::State & a_State)
    {
        std::string       strIn  = MakeFile("medium.bin", s_uMedium);
        std::string       strOut = Temp().Root + "/packed_base.z";
        std::vector<TSU8> In(0x40000), Out(0x40000);
        for (auto _ : a_State)
        {
            int      iIn  = ::open(strIn.c_str(), O_RDONLY);
            int      iOut = ::open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            z_stream Stream{};
            deflateInit(&Stream, Z_DEFAULT_COMPRESSION);
            int iFlush;
            do
            {
                ssize_t iRead   = ::read(iIn, In.data(), In.size());
                // A short or empty read marks the end of the input. The medium file is a whole
                // number of chunks, 256 at scale 1, so the end shows up as one further read of 0
                // bytes: avail_in is then 0, and Z_FINISH makes deflate write out what it still
                // holds.
                iFlush          = iRead == static_cast<ssize_t>(In.size()) ? Z_NO_FLUSH : Z_FINISH;
                Stream.next_in  = In.data();
                Stream.avail_in = static_cast<uInt>(iRead > 0 ? iRead : 0);
                do
                {
                    // Out is reused: whatever the call produced goes to the file before the next
                    // call overwrites it.
                    Stream.next_out  = Out.data();
                    Stream.avail_out = static_cast<uInt>(Out.size());
                    deflate(&Stream, iFlush);
                    [[maybe_unused]] ssize_t iWritten = ::write(iOut, Out.data(), Out.size() - Stream.avail_out);
                } while (Stream.avail_out == 0);
            } while (iFlush != Z_FINISH);
            deflateEnd(&Stream);
            ::close(iIn);
            ::close(iOut);
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Baseline_DeflateFile)->Unit(benchmark::kMillisecond);

    void BM_Zip_DecompressStream_File(benchmark::State & a_State)
    {
        std::string strIn = Temp().Root + "/deflated.z";
        // The file is shared with BM_Baseline_InflateFile: whichever runs first writes it, so
        // either can be run on its own.
        if (::access(strIn.c_str(), F_OK) != 0)
        {
            int                      iFd      = ::open(strIn.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            [[maybe_unused]] ssize_t iWritten = ::write(iFd, Deflated().data(), Deflated().size());
            ::close(iFd);
        }
        std::string        strOut = Temp().Root + "/inflated.bin";
        CRKZipCompressor * pZip   = New<CRKZipCompressor>();
        for (auto _ : a_State)
        {
            CRKPhysicalFileStream * pIn  = New<CRKPhysicalFileStream>();
            CRKPhysicalFileStream * pOut = New<CRKPhysicalFileStream>();
            pIn->Open(bCString(strIn.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0);
            pOut->Open(bCString(strOut.c_str()), ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0);
            if (!pZip->Decompress(pIn, pOut))
                std::abort();
            pIn->Release();
            pOut->Release();
        }
        pZip->Release();
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Zip_DecompressStream_File)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InflateFile(benchmark::State & a_State)
    {
        std::string strIn = Temp().Root + "/deflated.z";
        // The same check and the same content as in BM_Zip_DecompressStream_File, so both decode
        // the same file.
        if (::access(strIn.c_str(), F_OK) != 0)
        {
            int                      iFd      = ::open(strIn.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            [[maybe_unused]] ssize_t iWritten = ::write(iFd, Deflated().data(), Deflated().size());
            ::close(iFd);
        }
        std::string       strOut = Temp().Root + "/inflated_base.bin";
        std::vector<TSU8> In(0x40000), Out(0x40000);
        for (auto _ : a_State)
        {
            int      iIn  = ::open(strIn.c_str(), O_RDONLY);
            int      iOut = ::open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            z_stream Stream{};
            inflateInit(&Stream);
            int iResult = Z_OK;
            while (iResult != Z_STREAM_END)
            {
                ssize_t iRead = ::read(iIn, In.data(), In.size());
                // Leaves the loop when the file ends or a read fails before inflate has reported
                // the end of the stream; without it a truncated input would keep the loop running
                // forever.
                if (iRead <= 0)
                    break;
                Stream.next_in  = In.data();
                Stream.avail_in = static_cast<uInt>(iRead);
                // One input chunk can expand to much more than one output chunk, so inflate is
                // called again while it fills Out and still returns Z_OK. Z_STREAM_END stops this
                // loop and the outer one.
                do
                {
                    Stream.next_out                   = Out.data();
                    Stream.avail_out                  = static_cast<uInt>(Out.size());
                    iResult                           = inflate(&Stream, Z_NO_FLUSH);
                    [[maybe_unused]] ssize_t iWritten = ::write(iOut, Out.data(), Out.size() - Stream.avail_out);
                } while (Stream.avail_out == 0 && iResult == Z_OK);
            }
            inflateEnd(&Stream);
            ::close(iIn);
            ::close(iOut);
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Baseline_InflateFile)->Unit(benchmark::kMillisecond);

    void BM_Zip_DecompressBuffer(benchmark::State & a_State)
    {
        CRKZipCompressor * pZip = New<CRKZipCompressor>();
        for (auto _ : a_State)
        {
            // Made inside the loop, so allocating and freeing the result is measured, as it is
            // with the vector in the baseline. The decoded size is known beforehand and passed in
            // as the last argument.
            CRKByteArray Out;
            if (!pZip->DecompressBuffer(Deflated().data(), static_cast<TSU32>(Deflated().size()), Out,
                                        static_cast<TSU32>(s_uMedium)))
                std::abort();
        }
        pZip->Release();
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Zip_DecompressBuffer)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Uncompress(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            // The vector fills 64 MiB with zeros at scale 1 before uncompress writes over them;
            // that is part of this baseline's time.
            std::vector<TSU8> Out(s_uMedium);
            uLongf            Size = Out.size();
            if (uncompress(Out.data(), &Size, Deflated().data(), Deflated().size()) != Z_OK)
                std::abort();
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Baseline_Uncompress)->Unit(benchmark::kMillisecond);

    // --- Scrambling ------------------------------------------------------

    void BM_Scrambler_RoundTrip(benchmark::State & a_State)
    {
        // A copy, because the scrambler works in place and Mixed is shared with other benchmarks.
        std::vector<TSU8>    Data = Mixed();
        CRKInternalEncryptor Scrambler;
        for (auto _ : a_State)
        {
            // Decrypt undoes Encrypt in the same pass, so each pass starts from the same plain
            // bytes and no fresh copy is needed inside the loop.
            Scrambler.Encrypt(Data.data(), static_cast<TSU32>(Data.size()));
            Scrambler.Decrypt(Data.data(), static_cast<TSU32>(Data.size()));
            benchmark::DoNotOptimize(Data.data());
        }
        // Checked once after the timing: if any round trip had not restored the data, the
        // difference would normally still be there at the end.
        if (Data != Mixed())
            std::abort();
        // Counts the block once per round trip although it is gone over twice; the memcpy baseline
        // counts in the same way.
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Scrambler_RoundTrip)->Unit(benchmark::kMillisecond);

    // Two copies: the same memory traffic as a round trip in place.
    void BM_Baseline_MemcpyTwice(benchmark::State & a_State)
    {
        std::vector<TSU8> Data = Mixed();
        std::vector<TSU8> Other(Data.size());
        for (auto _ : a_State)
        {
            std::memcpy(Other.data(), Data.data(), Data.size());
            // The copy back makes the pass end with Data as it began, and it makes the first copy
            // necessary, since its result is read here.
            std::memcpy(Data.data(), Other.data(), Data.size());
            benchmark::DoNotOptimize(Data.data());
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations() * s_uMedium));
    }
    BENCHMARK(BM_Baseline_MemcpyTwice)->Unit(benchmark::kMillisecond);

    // --- Mappings ----------------------------------------------------------

    void BM_PhysicalMapping_MapAlignedViewTouch(benchmark::State & a_State)
    {
        std::string             strPath = MakeFile("medium.bin", s_uMedium);
        CRKPhysicalFileStream * pStream = New<CRKPhysicalFileStream>();
        pStream->Open(bCString(strPath.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0);
        TSU32 Page = 0;
        // Page is the step of the touching loop below, so it must come back greater than 0.
        g_RKGetSystemPageSize(Page);
        for (auto _ : a_State)
        {
            IRKFileMapping2 * pMapping = pStream->CreateMapping(ERKFileMapProtection_ReadOnly, 0);
            void *            pView    = nullptr;
            void *            pData    = nullptr;
            // The offset 12345 is no multiple of a page on purpose: with 4,096-byte pages it lies
            // 57 bytes into page 3, so the view has to begin before the data asked for. The length
            // runs from there to the end of the file.
            if (!pMapping ||
                !pMapping->MapAlignedView(FILE_MAP_READ, 12345, static_cast<TSU32>(s_uMedium - 12345), &pView, &pData))
                std::abort();
            TSU32 Sum = 0;
            // Reads one byte per page, enough to make the system bring each page in. With
            // 4,096-byte pages and the 64 MiB file that is 16,381 reads.
            for (std::size_t i = 0; i < s_uMedium - 12345; i += Page)
                Sum += static_cast<const TSU8 *>(pData)[i];
            benchmark::DoNotOptimize(Sum);
            // Unmapping takes pView, the start of the view, and not pData, which may lie some
            // bytes inside it. The view goes before the mapping it came from.
            pMapping->UnmapView(pView);
            pMapping->Release();
        }
        pStream->Release();
    }
    BENCHMARK(BM_PhysicalMapping_MapAlignedViewTouch)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MmapTouch(benchmark::State & a_State)
    {
        std::string strPath = MakeFile("medium.bin", s_uMedium);
        int         iFd     = ::open(strPath.c_str(), O_RDONLY);
        std::size_t uPage   = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        for (auto _ : a_State)
        {
            // mmap accepts only offsets that are multiples of the page size, so the offset is
            // rounded down and the difference added to the length. With 4,096-byte pages uDelta is
            // 57, the mapping starts at 12,288 and the data at pView + 57.
            std::size_t  uDelta = 12345 % uPage;
            void *       pView  = ::mmap(nullptr, s_uMedium - 12345 + uDelta, PROT_READ, MAP_SHARED, iFd,
                                         static_cast<off_t>(12345 - uDelta));
            const TSU8 * pData  = static_cast<const TSU8 *>(pView) + uDelta;
            TSU32        Sum    = 0;
            // The same stride and range as in the mapping benchmark; the sum is used afterwards so
            // that the reads cannot be dropped.
            for (std::size_t i = 0; i < s_uMedium - 12345; i += uPage)
                Sum += pData[i];
            benchmark::DoNotOptimize(Sum);
            ::munmap(pView, s_uMedium - 12345 + uDelta);
        }
        ::close(iFd);
    }
    BENCHMARK(BM_Baseline_MmapTouch)->Unit(benchmark::kMillisecond);
} // namespace
