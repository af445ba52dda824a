// Reads a compiled quest (the object record gCQuest::LoadBinary takes) from
// arbitrary bytes. The reader must stay inside the bytes and refuse what it
// cannot read (a count beyond them, an object of another class); a quest it
// does read must write and read back to the same bytes.
//
// The seeds are quests the writer itself makes; they are written into the
// folder named by KALDER_QUEST_BINARY_SEEDS when that is set:
//
//   KALDER_QUEST_BINARY_SEEDS=fuzz/corpus/quest_binary build/test/bin/fuzz_quest_binary -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/quests/ts_quest.h"

namespace
{
    std::string WriteQuest(gCQuest & a_Quest)
    {
        bCMemoryStream Out;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(&a_Quest)).Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    gCQuest * ReadQuest(void const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        return gCQuest::LoadBinary(In);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        g_WriteFuzzSeed(a_pcFolder, "empty", WriteQuest(*pQuest));
        pQuest->SetType(gEQuestType_Kill);
        gCQuest::gSDeliveryEntity Entity;
        Entity.m_strEntity = "Wolf";
        Entity.m_u32Amount = 3;
        pQuest->AccessDeliveryEntities().Add(Entity);
        pQuest->AccessFinishedQuests().Add(bCString("Q_Before"));
        pQuest->AccessActors().Add(gCQuestActor(bCString("Smith"), gEQuestActor_Client));
        pQuest->SetLogTopic(gCQuestLocString(bCString("QUEST_Seed")));
        g_WriteFuzzSeed(a_pcFolder, "kill", WriteQuest(*pQuest));
        pQuest->ReleaseReference();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_QUEST_BINARY_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    gCQuest * pQuest = ReadQuest(a_pData, a_Size);
    if (!pQuest)
        return 0;
    std::string const strFirst = WriteQuest(*pQuest);
    pQuest->ReleaseReference();
    gCQuest * pAgain = ReadQuest(strFirst.data(), strFirst.size());
    if (!pAgain || WriteQuest(*pAgain) != strFirst)
        std::abort();
    pAgain->ReleaseReference();
    return 0;
}
