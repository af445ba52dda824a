// Reads arbitrary bytes as an achievement progress file (an archive file
// with a string table): a body that reads must write again and read back to
// the same bytes; one that does not must fail without changing the maps,
// never reading past the bytes or allocating for a count it cannot hold.
//
// The seeds are files the admin itself writes; they are written into the
// folder named by KALDER_ACHIEVEMENT_FILE_SEEDS when that is set:
//
//   KALDER_ACHIEVEMENT_FILE_SEEDS=fuzz/corpus/achievementfile build/test/bin/fuzz_achievementfile -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/archivesystem/ts_archivefile.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/music/ts_achievementadmin.h"
#include "winframe/ts_memorystream.h"

namespace
{
    struct CFuzzAchievementAdmin : gCAchievementAdmin
    {
        std::string SaveBytes() const
        {
            CFXMemoryStream Content;
            eCArchiveFile   File(bCString("<achievements>"));
            if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
                std::abort();
            WriteBody(File);
            if (!File.Close())
                std::abort();
            return std::string(reinterpret_cast<char const *>(Content.GetData()), Content.GetSize());
        }
        // False when the bytes do not read; the maps are then unchanged.
        bool LoadBytes(void const * a_pData, std::size_t a_Size)
        {
            CFXMemoryStream Content(a_pData, static_cast<TSU32>(a_Size));
            eCArchiveFile   File(bCString("<achievements>"));
            if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read))
                return false;
            Invalidate();
            Add();
            bool const bRead = ReadBody(File);
            File.Close();
            if (!bRead && (GetAchievementCount() != 1 || GetCreditsTotal() != 0))
                std::abort();
            return bRead;
        }
        // A record that stays when a read fails.
        void Add() { m_mapAchievements[4711].AccessID() = 4711; }
        void Fill()
        {
            for (TSU32 i = 0; i < 6; ++i)
            {
                gCAchievement & Record        = m_mapAchievements[i + 1];
                Record.AccessID()             = i + 1;
                Record.AccessCredits()        = 10 * i;
                Record.AccessAchieved()       = i % 2 == 0;
                Record.AccessShowUnachieved() = i != 3;
                Record.AccessImageID()        = i;
                Record.AccessFriendlyName()   = bCString::GetFormattedString("ACH_%05u", i);
                Record.AccessTitle().SetID(bCString::GetFormattedString("ACH_%05u_NAME", i));
                m_mapImages[i] = bCString::GetFormattedString("ach_%02u.png", i);
            }
            TSI32 const arrTypes[] = {0, 1, 2, 3, -1};
            for (TSU32 i = 0; i < 5; ++i)
            {
                gSAchievementProperty & Counter = m_mapProperties[0x10000000u + i];
                Counter.m_u32ID                 = 0x10000000u + i;
                Counter.m_enuType               = static_cast<gEPropertyType>(arrTypes[i]);
                Counter.m_strFriendlyName       = bCString::GetFormattedString("PROPERTY_%u", i);
                Counter.m_i64Value              = static_cast<TSI64>(i) * 1000000007;
            }
        }
    };

    CFuzzAchievementAdmin & FixtureAdmin()
    {
        static CFuzzAchievementAdmin * const s_pAdmin = new CFuzzAchievementAdmin;
        return *s_pAdmin;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        CFuzzAchievementAdmin Empty;
        g_WriteFuzzSeed(a_pcFolder, "empty", Empty.SaveBytes());
        CFuzzAchievementAdmin Full;
        Full.Fill();
        g_WriteFuzzSeed(a_pcFolder, "full", Full.SaveBytes());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_ACHIEVEMENT_FILE_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    CFuzzAchievementAdmin & Admin = FixtureAdmin();
    if (!Admin.LoadBytes(a_pData, a_Size))
        return 0;
    std::string const strFirst = Admin.SaveBytes();
    if (!Admin.LoadBytes(strFirst.data(), strFirst.size()) || Admin.SaveBytes() != strFirst)
        std::abort();
    return 0;
}
