// Builds the front end's save list over a save folder that the bytes fill:
// up to eight saves, each with a file name (its bytes mapped onto the
// letters a file name may hold), a display name, a date, the three advance
// values (seconds, days, chapter; the extremes included) and a tail of raw
// bytes after the header. The headers themselves are well formed (their
// reader has fuzz targets of its own); this covers the list: every entry is
// a readable save, the list runs newest first, a look-up of each display
// name finds a save of that name, and the texts of every entry (dates, play
// time, chapter) come out for any number.
//
// The seeds are folders of the shapes the menus meet (no save, saves of one
// date, the largest advance values, names that differ only in case); they
// are written into the folder named by KALDER_HUD_SAVEGAME_LIST_SEEDS when
// that is set:
//
//   KALDER_HUD_SAVEGAME_LIST_SEEDS=fuzz/corpus/hud_savegame_list build/test/bin/fuzz_hud_savegame_list -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "tests/support/ts_headlessmountlist.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    std::string const & SaveListRoot()
    {
        static std::string const s_strRoot = g_FuzzFolder("hud_savegame_list");
        return s_strRoot;
    }
    std::string SaveListFolder()
    {
        return SaveListRoot() + "/data/save";
    }

    // The save folder is mounted once. Each input's saves are written, and
    // the previous input's removed, through the engine's file system, as
    // the game writes and removes its saves: the file system knows them at
    // once, where files written beside it are seen only by a new mount
    // (a whole start and shutdown of the file system, most of an input's
    // time).
    void MountSaveList()
    {
        std::filesystem::create_directories(SaveListRoot() + "/bin");
        std::ofstream(SaveListRoot() + "/bin/mountlist.ini") << g_HeadlessMountList("..", {"data", "save=data/save"});
        std::filesystem::path const Previous = std::filesystem::current_path();
        std::filesystem::current_path(SaveListRoot() + "/bin");
        eCVirtualFileSystem::GetInstance().Initialize(bCCommandLine(bCString("")));
        std::filesystem::current_path(Previous);
    }

    // The saves the previous input wrote, by their paths in the file system.
    std::vector<bCString> & SaveListWritten()
    {
        static std::vector<bCString> s_arrWritten;
        return s_arrWritten;
    }

    void WriteSaveListFile(bCString const & a_strPath, std::string const & a_strBytes)
    {
        CFXVirtualFile File(a_strPath);
        TSU32 const    u32Size = static_cast<TSU32>(a_strBytes.size());
        if (!File.Open(ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, 0x80) ||
            File.Write(a_strBytes.data(), u32Size) != u32Size)
            std::abort();
        File.Close();
        SaveListWritten().push_back(a_strPath);
    }

    // Reads the input front to back; past its end every read gives zeros.
    struct SSaveListReader
    {
        std::uint8_t const * m_pData;
        std::size_t          m_Size;
        std::size_t          m_Offset = 0;

        std::uint8_t Byte() { return m_Offset < m_Size ? m_pData[m_Offset++] : 0; }
        TSU32        U32()
        {
            TSU32 u32Value = 0;
            for (int i = 0; i < 4; ++i)
                u32Value |= static_cast<TSU32>(Byte()) << (8 * i);
            return u32Value;
        }
        TSU64 U64() { return static_cast<TSU64>(U32()) | (static_cast<TSU64>(U32()) << 32); }
        bool  AtEnd() const { return m_Offset >= m_Size; }
    };

    std::string SaveListFileName(SSaveListReader & a_Reader)
    {
        static char const s_acLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- .";
        std::size_t const uLength       = 1 + a_Reader.Byte() % 24;
        std::string       strName;
        for (std::size_t i = 0; i < uLength; ++i)
            strName += s_acLetters[a_Reader.Byte() % (sizeof(s_acLetters) - 1)];
        return strName;
    }

    void WriteSaveListFiles(std::uint8_t const * a_pData, std::size_t a_Size)
    {
        // Names that differ in case only are one file to the file system:
        // a second removal of it finds nothing.
        for (bCString const & strPath : SaveListWritten())
            CFXVirtualFileSystem::GetInstance().DeleteFileA(strPath);
        SaveListWritten().clear();
        SSaveListReader   Reader{a_pData, a_Size};
        std::size_t const uCount = Reader.Byte() % 9;
        for (std::size_t i = 0; i < uCount && !Reader.AtEnd(); ++i)
        {
            std::string const strFile = SaveListFileName(Reader);
            std::string       strDisplay;
            for (std::size_t uLength = Reader.Byte() % 32; uLength; --uLength)
                strDisplay += static_cast<char>(Reader.Byte() | 1);
            gCSaveGame Info;
            Info.SetName(bCString(strDisplay.c_str()));
            Info.SetWorldName(bCString("World"));
            Info.SetDateTime(bCDateTime(Reader.U64()));
            TSU32 const u32Seconds = Reader.U32();
            TSU32 const u32Days    = Reader.U32();
            Info.SetAdvanceData(u32Seconds, u32Days, Reader.U32());
            bCMemoryStream Stream;
            Stream.Write(gCSaveGameManager::ms_u32Magic);
            Stream.Write(gCSaveGameManager::ms_u32Tag);
            Stream.Write(gCSaveGameManager::ms_u16Version);
            if (!Info.Write(Stream))
                std::abort();
            std::string strBytes = g_FuzzStreamBytes(Stream);
            for (std::size_t uTail = Reader.Byte() % 16; uTail; --uTail)
                strBytes += static_cast<char>(Reader.Byte());
            WriteSaveListFile(bCString(("#K4:/save/" + strFile + ".save").c_str()), strBytes);
        }
    }

    std::string SaveListSeed(std::initializer_list<int> a_Bytes)
    {
        std::string strBytes;
        for (int iByte : a_Bytes)
            strBytes += static_cast<char>(iByte);
        return strBytes;
    }

    void WriteSaveListSeeds(char const * a_pcFolder)
    {
        g_WriteFuzzSeed(a_pcFolder, "empty", SaveListSeed({0}));
        // Two saves of one date ("Ab" and "aB" only differ in case).
        g_WriteFuzzSeed(
            a_pcFolder, "same_date",
            SaveListSeed({2, 1, 26, 1, 2,   'O', 'n', 1, 2, 3, 4, 5, 6, 7, 8, 16, 14, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0,
                          1, 1, 26, 2, 'T', 'w', 1,   2, 3, 4, 5, 6, 7, 8, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        // The largest seconds, days and chapter.
        g_WriteFuzzSeed(
            a_pcFolder, "extremes",
            SaveListSeed({1,   3,   10,  11,  12,  13,  3,   'B', 'i', 'g', 255, 255, 255, 255, 255, 255, 255, 255,
                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 4,   1,   2,   3,   4}));
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::filesystem::create_directories(SaveListFolder());
    MountSaveList();
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_HUD_SAVEGAME_LIST_SEEDS"))
        WriteSaveListSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    WriteSaveListFiles(a_pData, a_Size);
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.RefreshSaveGameList();
    TSI32 const iCount = FrontEnd.GetSaveGameCount();
    if (iCount < 0 || iCount > 8)
        std::abort();
    gCSaveGame Previous;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCString const strFile = FrontEnd.GetSaveGameFileName(i);
        gCSaveGame     Info;
        if (strFile.IsEmpty() || !FrontEnd.SaveGameExists(strFile) || !FrontEnd.GetSaveGame(strFile, Info))
            std::abort();
        // Newest first.
        if (i > 0 && Info.GetDateTime() > Previous.GetDateTime())
            std::abort();
        Previous = Info;
        bCString strFound;
        if (!FrontEnd.GetSaveGameFileName(FrontEnd.GetSaveGameName(strFile), strFound))
            std::abort();
        gCSaveGame Found;
        if (!FrontEnd.GetSaveGame(strFound, Found) || !(Found.GetName() == Info.GetName()))
            std::abort();
        FrontEnd.GetSaveGameDate(strFile);
        FrontEnd.GetSaveGameDateW(strFile);
        FrontEnd.GetSaveGameDateShort(strFile);
        FrontEnd.GetSaveGameTime(strFile);
        FrontEnd.GetSaveGamePlayTime(strFile);
        FrontEnd.GetSaveGameLocation(strFile);
    }
    if (!FrontEnd.GetSaveGameFileName(iCount).IsEmpty())
        std::abort();
    if (iCount > 0 && !(FrontEnd.GetLatestSaveGame() == FrontEnd.GetSaveGameFileName(0)))
        std::abort();
    FrontEnd.ForgetSaveGameList();
    return 0;
}
