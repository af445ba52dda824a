// Framework streams and ini files against the standard library and plain
// system calls, in the same run.

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bench/winframe/ts_benchfiles.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_physicalfile.h"

namespace
{
    // Times line reading, 4-byte reads from memory and ini round trips, and beside them the same
    // work done with the standard library or raw system calls. The input is a set of temporary
    // files, built on first use and removed with their folder at exit, and one vector of a million
    // numbers. The line readers abort unless they count as many lines as the generator wrote. The
    // ini round trips and the raw copies write to one shared output path, so they must not run at
    // the same time.
    struct SFiles
    {
        SFiles()
        {
            Root = bench_files::MakeFolder("winframe_bench");
            Text = Root + "/text.txt";
            // MakeText stores its line count in Lines, which both line readers compare with. The
            // initialiser of Lines has already run by now, so it can't reset the count.
            bench_files::Write(Text, bench_files::MakeText(1, Lines));
            // An ini file of 10,000 lines in 100 sections.
            Ini = Root + "/options.ini";
            std::string strIni;
            for (int s = 0; s < 100; ++s)
            {
                strIni += "[Section" + std::to_string(s) + "]\r\n";
                // With its heading, a section has 100 lines, so 100 sections give the 10,000.
                // Section 2 holds "key3 = value 6 ; comment".
                for (int k = 0; k < 99; ++k)
                    strIni += "key" + std::to_string(k) + " = value " + std::to_string(s * k) + " ; comment\r\n";
            }
            bench_files::Write(Ini, strIni);
            IniCopy = Root + "/copy.ini";
        }
        ~SFiles() { bench_files::RemoveFolder(Root); }
        std::string Root, Text, Ini, IniCopy;
        std::size_t Lines = 0;
    };

    SFiles & Files()
    {
        static SFiles s_Files;
        return s_Files;
    }

    void BM_FXReadLine_PhysicalFile(benchmark::State & a_State)
    {
        Files(); // made before the timed loop
        for (auto _ : a_State)
        {
            CFXPhysicalFile File(bCString(Files().Text.c_str()));
            if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, FILE_ATTRIBUTE_NORMAL))
                std::abort();
            bCString    strLine;
            std::size_t uLines = 0;
            // A result of 0 ends the loop. The generated lines have at least 10 characters each,
            // so 0 can't stand for a blank line in the middle.
            while (File.ReadLine(strLine) != 0)
                ++uLines;
            if (uLines != Files().Lines)
                std::abort();
        }
    }
    BENCHMARK(BM_FXReadLine_PhysicalFile)->Unit(benchmark::kMillisecond);

    void BM_Baseline_IfstreamGetline(benchmark::State & a_State)
    {
        Files(); // made before the timed loop
        for (auto _ : a_State)
        {
            std::ifstream Stream(Files().Text, std::ios::binary);
            std::string   strLine;
            std::size_t   uLines = 0;
            // getline splits at LF alone, so the CR stays in strLine. The text ends in LF, so no
            // extra empty line is counted at the end.
            while (std::getline(Stream, strLine))
                ++uLines;
            if (uLines != Files().Lines)
                std::abort();
        }
    }
    BENCHMARK(BM_Baseline_IfstreamGetline)->Unit(benchmark::kMillisecond);

    constexpr TSU32 s_ValueCount = 1000000;

    const std::vector<TSU32> & Values()
    {
        static std::vector<TSU32> s_Values = []
        {
            std::vector<TSU32> Values(s_ValueCount);
            // The product wraps at 32 bits and spreads the values over the whole range: 1 gives
            // 2654435761, 2 gives 1013904226.
            for (TSU32 i = 0; i < s_ValueCount; ++i)
                Values[i] = i * 2654435761u;
            return Values;
        }();
        return s_Values;
    }

    void BM_FXRead_U32_1M(benchmark::State & a_State)
    {
        Files(); // made before the timed loop
        CFXMemoryStream Stream(Values().data(), s_ValueCount * 4);
        for (auto _ : a_State)
        {
            // The stream outlives the iterations and each one reads it to its end, so without this
            // the second would start with nothing left.
            Stream.SetPosition(0, ERKFileSeek_Begin);
            TSU32 u32Sum = 0;
            for (TSU32 i = 0; i < s_ValueCount; ++i)
            {
                TSU32 u32Value;
                Stream.Read(u32Value);
                u32Sum += u32Value;
            }
            benchmark::DoNotOptimize(u32Sum);
        }
    }
    BENCHMARK(BM_FXRead_U32_1M)->Unit(benchmark::kMillisecond);

    void BM_Baseline_BulkReadMemcpy(benchmark::State & a_State)
    {
        Files(); // made before the timed loop
        std::vector<TSU8> Source(reinterpret_cast<const TSU8 *>(Values().data()),
                                 reinterpret_cast<const TSU8 *>(Values().data()) + s_ValueCount * 4);
        std::vector<TSU8> Block(Source.size());
        for (auto _ : a_State)
        {
            std::memcpy(Block.data(), Source.data(), Source.size());
            TSU32 u32Sum = 0;
            for (TSU32 i = 0; i < s_ValueCount; ++i)
            {
                TSU32 u32Value;
                // Copying 4 bytes needs no aligned source, unlike a cast pointer. The last offset
                // is 999,999 * 4 = 3,999,996, the final 4 of 4,000,000 bytes.
                std::memcpy(&u32Value, Block.data() + i * 4, 4);
                u32Sum += u32Value;
            }
            benchmark::DoNotOptimize(u32Sum);
        }
    }
    BENCHMARK(BM_Baseline_BulkReadMemcpy)->Unit(benchmark::kMillisecond);

    // The baseline of the ini benchmarks: the same bytes read and written raw.
    void CopyRaw(std::string const & a_strPath)
    {
        int         iIn = ::open(a_strPath.c_str(), O_RDONLY);
        std::string strContent;
        char        acBlock[65536];
        ssize_t     iGot;
        // A read may return less than a block, so exactly iGot bytes are appended. 0 marks the end
        // of the file.
        while ((iGot = ::read(iIn, acBlock, sizeof(acBlock))) > 0)
            strContent.append(acBlock, static_cast<std::size_t>(iGot));
        ::close(iIn);
        // O_TRUNC matters because the sizes share this path: a short file written after a long one
        // would otherwise keep the long one's tail.
        int iOut = ::open(Files().IniCopy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(iOut, strContent.data(), strContent.size()) != static_cast<ssize_t>(strContent.size()))
            std::abort();
        ::close(iOut);
    }

    void BM_FXIniFile_ReadWrite_10000(benchmark::State & a_State)
    {
        Files(); // made before the timed loop
        for (auto _ : a_State)
        {
            // A new object per iteration, so no entries are left from the read before; making and
            // destroying it is timed too.
            CFXIniFile Ini;
            if (!Ini.Read(bCString(Files().Ini.c_str())) || !Ini.Write(bCString(Files().IniCopy.c_str())))
                std::abort();
        }
    }
    BENCHMARK(BM_FXIniFile_ReadWrite_10000)->Unit(benchmark::kMillisecond);

    // The same file shape at 1k / 10k / 100k lines (sections of 100 lines),
    // against a raw read and write of the same bytes.
    std::string const & IniOfLines(int a_iLines)
    {
        // Never deleted, and a map doesn't move its nodes, so a returned path stays valid while
        // other sizes are added.
        static std::map<int, std::string> * s_pFiles = new std::map<int, std::string>;
        std::string &                       strPath  = (*s_pFiles)[a_iLines];
        // An empty path means that this size was just inserted. The file is written once, then
        // shared by the ini benchmark and its raw baseline.
        if (strPath.empty())
        {
            strPath = Files().Root + "/lines" + std::to_string(a_iLines) + ".ini";
            std::string strIni;
            // Whole sections only: 1000 lines give 10 sections, and a count of 150 would give 100
            // lines. The registered sizes divide evenly, also at a tenth.
            for (int s = 0; s < a_iLines / 100; ++s)
            {
                strIni += "[Section" + std::to_string(s) + "]\r\n";
                for (int k = 0; k < 99; ++k)
                    strIni += "key" + std::to_string(k) + " = value " + std::to_string(s * k) + " ; comment\r\n";
            }
            bench_files::Write(strPath, strIni);
        }
        return strPath;
    }

    void BM_FXIniFile_ReadWrite(benchmark::State & a_State)
    {
        std::string const & strPath = IniOfLines(static_cast<int>(a_State.range(0)));
        for (auto _ : a_State)
        {
            CFXIniFile Ini;
            if (!Ini.Read(bCString(strPath.c_str())) || !Ini.Write(bCString(Files().IniCopy.c_str())))
                std::abort();
        }
    }
    BENCHMARK(BM_FXIniFile_ReadWrite)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);

    void BM_Baseline_RawReadWriteLines(benchmark::State & a_State)
    {
        std::string const & strPath = IniOfLines(static_cast<int>(a_State.range(0)));
        for (auto _ : a_State)
        {
            CopyRaw(strPath);
        }
    }
    BENCHMARK(BM_Baseline_RawReadWriteLines)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);

    void BM_Baseline_RawReadWrite(benchmark::State & a_State)
    {
        Files(); // made before the timed loop
        for (auto _ : a_State)
        {
            CopyRaw(Files().Ini);
        }
    }
    BENCHMARK(BM_Baseline_RawReadWrite)->Unit(benchmark::kMillisecond);
} // namespace
