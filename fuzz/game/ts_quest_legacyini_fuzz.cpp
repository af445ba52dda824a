// Reads an old ini quest from arbitrary bytes: the ini reader, then the
// quest's import of its section "Quest". No list may grow past 1,024
// entries, whatever the text says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/physical/ts_configfile.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/quests/ts_quest.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    bCMemoryStream In;
    In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    eCConfigFile File;
    if (!File.ReadFile(In))
        return 0;
    auto *   pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    bCString strName;
    pQuest->ImportOldData(File, strName);
    if (pQuest->GetDeliveryEntities().GetCount() > 1024 || pQuest->GetFinishedQuests().GetCount() > 1024)
        std::abort();
    pQuest->ReleaseReference();
    return 0;
}
