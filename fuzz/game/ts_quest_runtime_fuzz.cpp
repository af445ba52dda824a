// Reads a quest's runtime record (its part of a save game) from arbitrary
// bytes, for a quest of three delivery entities. The leading u16 picks the
// record's form (any value: below 2 reads as 1, above 5 as 5). A record the
// bytes cannot hold must fail the stream and leave the quest's state as it
// was; a record that reads must write a record that reads back to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/engine/ts_fuzzscene.h"
#include "game/quests/ts_quest.h"

namespace
{
    std::string WriteRecord(gCQuest & a_Quest)
    {
        bCMemoryStream Out;
        if (a_Quest.WriteRuntimeData(Out) != bEResult_Ok)
            std::abort();
        return g_FuzzStreamBytes(Out);
    }

    gCQuest * FixtureQuest()
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        pQuest->SetFileTitleA(bCString("Q_Fuzz"));
        for (char const * pcName : {"Wolf", "Bear", "player"})
        {
            gCQuest::gSDeliveryEntity Entity;
            Entity.m_strEntity = pcName;
            Entity.m_u32Amount = 2;
            pQuest->AccessDeliveryEntities().Add(Entity);
        }
        pQuest->AccessDeliveryEntities()[1].m_u32Counter = 1;
        return pQuest;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    gCQuest *         pQuest = FixtureQuest();
    std::string const strOld = WriteRecord(*pQuest);
    bCMemoryStream    In;
    In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    if (pQuest->ReadRuntimeData(In) != bEResult_Ok)
        std::abort();
    if (In.IsFailed())
    {
        if (WriteRecord(*pQuest) != strOld)
            std::abort();
    }
    else
    {
        std::string const strFirst = WriteRecord(*pQuest);
        gCQuest *         pAgain   = FixtureQuest();
        bCMemoryStream    Again;
        Again.Write(strFirst.data(), static_cast<TSU32>(strFirst.size()));
        Again.SetPosition(0, bEStreamSeekMode_Begin);
        if (pAgain->ReadRuntimeData(Again) != bEResult_Ok || Again.IsFailed() || WriteRecord(*pAgain) != strFirst)
            std::abort();
        pAgain->ReleaseReference();
    }
    pQuest->ReleaseReference();
    return 0;
}
