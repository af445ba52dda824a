// Reads the quest manager's save-game block from arbitrary bytes, with a
// library of 20 quests. A block that reads without failing must read again
// from its own writing and give the same bytes once more; a damaged one
// must fail the stream, never run past the bytes.
//
// The seeds are blocks the writer itself makes; they are written into the
// folder named by KALDER_QUESTMANAGER_SAVEGAME_SEEDS when that is set:
//
//   KALDER_QUESTMANAGER_SAVEGAME_SEEDS=fuzz/corpus/questmanager_savegame build/test/bin/fuzz_questmanager_savegame
//   -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/engine/ts_fuzzscene.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"

namespace
{
    // Reaches the manager's save block.
    struct CFuzzQuestManager : gCQuestManager
    {
        std::string SaveBytes()
        {
            bCMemoryStream Out;
            if (WriteSaveGame(Out) != bEResult_Ok)
                std::abort();
            return g_FuzzStreamBytes(Out);
        }
        bool LoadBytes(void const * a_pData, std::size_t a_Size)
        {
            bCMemoryStream In;
            In.Write(a_pData, static_cast<TSU32>(a_Size));
            In.SetPosition(0, bEStreamSeekMode_Begin);
            if (ReadSaveGame(In) != bEResult_Ok)
                std::abort();
            return !In.IsFailed();
        }
    };

    CFuzzQuestManager & FixtureManager()
    {
        static CFuzzQuestManager * const s_pManager = []
        {
            auto * pManager = new CFuzzQuestManager;
            for (int i = 0; i < 20; ++i)
            {
                auto *         pQuest  = static_cast<gCQuest *>(gCQuest::CreateObject());
                bCString const strName = bCString::GetFormattedString("Q_%02d", i);
                pQuest->SetFileTitleA(strName);
                pQuest->SetType(static_cast<gEQuestType>(i % 9));
                pQuest->SetEndChapter(i % 4 == 0 ? 2 : -1);
                for (int j = 0; j < i % 3; ++j)
                    pQuest->AccessDeliveryEntities().Add(gCQuest::gSDeliveryEntity());
                pManager->AddQuest(pQuest);
                pQuest->ReleaseReference();
            }
            return pManager;
        }();
        return *s_pManager;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        CFuzzQuestManager & Manager = FixtureManager();
        Manager.ResetQuests();
        g_WriteFuzzSeed(a_pcFolder, "fresh", Manager.SaveBytes());
        Manager.GetQuest(bCString("Q_04"))->SetStatus(gEQuestStatus_Running);
        Manager.GetQuest(bCString("Q_05"))->AccessDeliveryEntities()[0].m_u32Counter = 3;
        Manager.GetQuest(bCString("Q_07"))->AccessActors().Add(gCQuestActor(bCString("Smith"), gEQuestActor_Target));
        g_WriteFuzzSeed(a_pcFolder, "state", Manager.SaveBytes());
        Manager.ResetQuests();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_QUESTMANAGER_SAVEGAME_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    CFuzzQuestManager & Manager = FixtureManager();
    if (!Manager.LoadBytes(a_pData, a_Size))
        return 0;
    std::string const strFirst = Manager.SaveBytes();
    if (!Manager.LoadBytes(strFirst.data(), strFirst.size()) || Manager.SaveBytes() != strFirst)
        std::abort();
    return 0;
}
