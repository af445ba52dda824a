// Reads the info system's save-game block from arbitrary bytes, with a
// library of 20 infos. A block that reads must read again from its own
// writing and give the same bytes once more; a block that fails must leave
// the state as it was (the same block is written before and after).
//
// The seeds are blocks the writer itself makes; they are written into the
// folder named by KALDER_INFOSYSTEM_SAVEGAME_SEEDS when that is set:
//
//   KALDER_INFOSYSTEM_SAVEGAME_SEEDS=fuzz/corpus/infosystem_savegame build/test/bin/fuzz_infosystem_savegame -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_npcinfo.h"

namespace
{
    std::string WriteBlock(gCInfoSystem & a_System)
    {
        bCMemoryStream Out;
        if (a_System.WriteSaveGame(Out) != bEResult_Ok)
            std::abort();
        return g_FuzzStreamBytes(Out);
    }

    gCInfoSystem & FixtureSystem()
    {
        static gCInfoSystem * const s_pSystem = []
        {
            auto * pSystem = new gCInfoSystem;
            for (int i = 0; i < 20; ++i)
            {
                auto *         pInfo   = static_cast<gCInfo *>(gCInfo::CreateObject());
                bCString const strName = bCString::GetFormattedString("Info_%02d", i);
                pInfo->SetName(strName);
                pInfo->SetFileTitleA(strName);
                pSystem->GetAllInfos().Add(pInfo);
                pInfo->ReleaseReference();
            }
            return pSystem;
        }();
        return *s_pSystem;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        gCInfoSystem & System = FixtureSystem();
        System.Reset();
        g_WriteFuzzSeed(a_pcFolder, "empty", WriteBlock(System));
        System.GetInfoPS(bCString("Info_03"))->SetInfoGiven(true);
        System.GetInfoPS(bCString("Info_07"))->SetCurrentInfoCommandIndex(2);
        System.SetGameVariable(bCString("Gate"), 1);
        System.SetGameVariable(bCString("Bridge"), -4);
        gSNPCInfo Note;
        Note.m_enuLocation = gEInfoLocation_Harbor;
        Note.m_Description = gCNPCInfoLocString(bCString("NPCINFO_Seed"));
        System.AddNPCInfo(Note);
        g_WriteFuzzSeed(a_pcFolder, "state", WriteBlock(System));
        System.Reset();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INFOSYSTEM_SAVEGAME_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    gCInfoSystem &    System = FixtureSystem();
    std::string const strOld = WriteBlock(System);
    bCMemoryStream    In;
    In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    if (System.ReadSaveGame(In) != bEResult_Ok)
    {
        if (WriteBlock(System) != strOld)
            std::abort();
        return 0;
    }
    std::string const strFirst = WriteBlock(System);
    bCMemoryStream    Again;
    Again.Write(strFirst.data(), static_cast<TSU32>(strFirst.size()));
    Again.SetPosition(0, bEStreamSeekMode_Begin);
    if (System.ReadSaveGame(Again) != bEResult_Ok || WriteBlock(System) != strFirst)
        std::abort();
    return 0;
}
