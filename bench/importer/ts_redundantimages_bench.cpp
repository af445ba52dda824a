// The resource compiler's search for image files that share a base name
// under several extensions, over a private volume holding n image files
// (in 100 folders, the four image extensions in turn, one name in a hundred
// present a second time under another extension in another folder).
//
// BM_RedundantImages_Check/<n>: CheckRedundantNativeImages over the volume
// (the listing of each extension, the base names, the report and its file).
// Baseline BM_Baseline_UnorderedSetBaseNames/<n>: the same file paths, taken
// once, reduced to their lower-cased base names in a
// std::unordered_set<std::string>.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "importer/compilers/ts_resourcecompiler.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tests/support/ts_tempfolder.h"

namespace
{
    // Makes the inherited check callable from the benchmark; it adds no behaviour.
    class CBenchResourceCompiler : public iCResourceCompiler
    {
    public:
        using iCResourceCompiler::CheckRedundantNativeImages;
    };

    // The order decides which extensions meet in a twin: file 98 takes entry 98 % 4 = 2 and file
    // 99 entry 3, so every pair is a .bmp and a .dds.
    char const * const s_arrImageBenchExtensions[] = {".tga", ".jpg", ".bmp", ".dds"};

    // The private folder with its volume, made once per process.
    std::string const & ImageBenchFolder()
    {
        static std::string const s_strFolder = []
        {
            // Static, so the folder outlives this lambda. An empty path is returned as it is, and
            // ImageBenchOpen tests for it.
            static CScopedTempFolder const s_Folder("bench_redundantimages_");
            std::string const              strFolder = s_Folder.Path();
            if (strFolder.empty())
                return strFolder;
            // The folders come first, because opening a file stream does not create them.
            std::filesystem::create_directories(strFolder + "/bin");
            std::filesystem::create_directories(strFolder + "/data/ini");
            // The report goes to "Ini/", as in the game's own list.
            std::ofstream(strFolder + "/bin/mountlist.ini") << g_HeadlessMountList("..", {"data", "ini=data/ini"});
            return strFolder;
        }();
        return s_strFolder;
    }

    // The image files of a size, written on first use; their paths.
    std::vector<std::string> const & ImageBenchFiles(int a_iCount)
    {
        // Keyed by file count. References into a std::map survive later insertions, so a returned
        // list stays valid when another size is added.
        static std::map<int, std::vector<std::string>> s_mapFiles;
        auto const                                     itFound = s_mapFiles.find(a_iCount);
        if (itFound != s_mapFiles.end())
            return itFound->second;
        std::string const &      strFolder = ImageBenchFolder();
        std::vector<std::string> arrFiles;
        // Each size has its own folder, so a check of one size does not count the files of
        // another.
        std::string const        strImages = strFolder + "/data/images" + std::to_string(a_iCount);
        for (int i = 0; i < 100; ++i)
            std::filesystem::create_directories(strImages + "/f" + std::to_string(i));
        for (int i = 0; i < a_iCount; ++i)
        {
            // The last file of each hundred borrows its neighbour's name: i = 99 becomes
            // f99/Image_98.dds beside f98/Image_98.bmp. A count of 100000 therefore holds 1000
            // twins.
            bool const  bTwin  = i % 100 == 99;
            int const   iName  = bTwin ? i - 1 : i;
            std::string strExt = s_arrImageBenchExtensions[i % 4];
            arrFiles.push_back(strImages + "/f" + std::to_string(i % 100) + "/Image_" + std::to_string(iName) + strExt);
            // The temporary stream closes at once, so the handles do not pile up over the files.
            std::ofstream(arrFiles.back()) << "x";
        }
        return s_mapFiles.emplace(a_iCount, std::move(arrFiles)).first->second;
    }

    void ImageBenchOpen()
    {
        static bool const s_bOpen = []
        {
            std::string const & strFolder = ImageBenchFolder();
            if (strFolder.empty())
                return false;
            // Initialize is given no path, so the folder holding mountlist.ini is made current for
            // the call; the list's ".." is relative to it too. The previous folder is restored
            // before anything else runs.
            std::filesystem::path const Previous = std::filesystem::current_path();
            std::filesystem::current_path(strFolder + "/bin");
            eCVirtualFileSystem::GetInstance().Initialize(bCCommandLine(bCString("")));
            std::filesystem::current_path(Previous);
            g_BenchGameEnvironment();
            return true;
        }();
        (void)s_bOpen;
    }

    std::string ImageBenchBaseName(std::string const & a_strPath)
    {
        // Cuts the folders off before looking for the dot, so a dot in a folder name does no harm:
        // "f99/Image_98.dds" ends up as "image_98". A name without a dot is kept whole.
        std::size_t const uSlash = a_strPath.find_last_of("/\\:");
        std::string       strName(uSlash == std::string::npos ? a_strPath : a_strPath.substr(uSlash + 1));
        std::size_t const uDot = strName.rfind('.');
        if (uDot != std::string::npos)
            strName.resize(uDot);
        // The character goes in as unsigned char, since std::tolower is undefined for negative
        // values.
        std::transform(strName.begin(), strName.end(), strName.begin(),
                       [](unsigned char a_c) { return static_cast<char>(std::tolower(a_c)); });
        return strName;
    }
} // namespace

static void BM_RedundantImages_Check(benchmark::State & a_State)
{
    // Not divided by the scale: the registration below has already done that, so this is the real
    // number of files.
    int const iCount = static_cast<int>(a_State.range(0));
    // The files are written before the volume is opened, and both steps stay outside the timing.
    ImageBenchFiles(iCount);
    ImageBenchOpen();
    bCString const         strPath(("#K4:/data/images" + std::to_string(iCount)).c_str());
    CBenchResourceCompiler Compiler;
    // Empties the buffer while descriptor 1 is still the real output; otherwise earlier text would
    // go to /dev/null.
    std::fflush(stdout);
    // Keeps a copy of the output to restore later. If /dev/null does not open, the check simply
    // prints as usual.
    int const iOut  = ::dup(1);
    int const iNull = ::open("/dev/null", O_WRONLY);
    if (iNull >= 0)
    {
        ::dup2(iNull, 1);
        ::close(iNull);
    }
    for (auto _ : a_State)
        Compiler.CheckRedundantNativeImages(strPath);
    // Flushes what the check printed while the output is still diverted, then puts the descriptor
    // back.
    std::fflush(stdout);
    if (iOut >= 0)
    {
        ::dup2(iOut, 1);
        ::close(iOut);
    }
    // The report names every twin.
    std::string const strHeader = std::to_string(iCount / 100) + " identical filename(s) found...";
    // Stays false when no log is found, so a missing report fails the benchmark just as a wrong
    // count does.
    bool              bReported = false;
    std::error_code   Error;
    for (auto const & Entry : std::filesystem::recursive_directory_iterator(ImageBenchFolder(), Error))
        if (Entry.path().filename() == "RedundantImages.log")
        {
            // The whole log is read and searched for the expected count, such as "1000 identical
            // filename(s) found..." for 100000 files.
            std::ifstream     File(Entry.path());
            std::string const strReport((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
            bReported = strReport.find(strHeader) != std::string::npos;
        }
    if (!bReported)
        a_State.SkipWithError("the report does not name every twin");
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
BENCHMARK(BM_RedundantImages_Check)->Arg(100000 / c_iSizeScale)->Unit(benchmark::kMillisecond);

static void BM_Baseline_UnorderedSetBaseNames(benchmark::State & a_State)
{
    // The list is made before the loop, so the timed part works on strings in memory and reads no
    // disk.
    std::vector<std::string> const & arrFiles = ImageBenchFiles(static_cast<int>(a_State.range(0)));
    for (auto _ : a_State)
    {
        // Both sets are new in each iteration; with kept sets every name would count as seen from
        // the second round on.
        std::unordered_set<std::string> setSeen, setTwice;
        for (std::string const & strFile : arrFiles)
        {
            std::string strBase = ImageBenchBaseName(strFile);
            // insert gets a copy of the name, so the original is still intact to be moved. A
            // further repeat would leave setTwice unchanged.
            if (!setSeen.insert(strBase).second)
                setTwice.insert(std::move(strBase));
        }
        benchmark::DoNotOptimize(setTwice.size());
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}
BENCHMARK(BM_Baseline_UnorderedSetBaseNames)->Arg(100000 / c_iSizeScale)->Unit(benchmark::kMillisecond);
