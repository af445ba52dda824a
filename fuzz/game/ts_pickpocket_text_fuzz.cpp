// Reads arbitrary text into the two commands with hand-written one-line
// readers, PickPocket (speaker word, then the pieces between double quotes)
// and AddQuestActor, as the editor's command line does: the first byte's
// low bit picks the command, the rest is the line. Nothing may fail or read
// outside the text, and each command takes its own line again.
//
// Seeds: pickpocket lines with 0 to 5 double quotes, leading blanks and an
// empty one, quest actor lines of 0 to 4 words, written into the folder
// named by KALDER_PICKPOCKET_TEXT_SEEDS when that is set:
//
//   KALDER_PICKPOCKET_TEXT_SEEDS=fuzz/corpus/pickpocket_text \
//       build/test/bin/fuzz_pickpocket_text -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_infocommandaddquestactor.h"
#include "game/infos/ts_infocommandpickpocket.h"

namespace
{
    void WritePickPocketSeeds(char const * a_pcFolder)
    {
        char const * const arrPickLines[] = {"",
                                             "player",
                                             "  npc   \"give it\"",
                                             "npc \"give it\" \"(softly)\"",
                                             "Diego \"unbalanced",
                                             "owner \"a\" \"b\" \"c\" \"d"};
        for (std::size_t i = 0; i < std::size(arrPickLines); ++i)
            g_WriteFuzzSeed(a_pcFolder, ("pickpocket_" + std::to_string(i)).c_str(),
                            std::string(1, '\0') + arrPickLines[i]);
        char const * const arrActorLines[] = {"", "Q_Wolf", "Q_Wolf Smith", "Q_Wolf Smith Target",
                                              "Q_Wolf  Smith Client Extra"};
        for (std::size_t i = 0; i < std::size(arrActorLines); ++i)
            g_WriteFuzzSeed(a_pcFolder, ("questactor_" + std::to_string(i)).c_str(),
                            std::string(1, '\1') + arrActorLines[i]);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_PICKPOCKET_TEXT_SEEDS"))
            WritePickPocketSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    if (a_uSize < 1 || a_uSize > 1 << 12)
        return 0;
    gCInfoCommand * pCommand = (a_pData[0] & 1)
                                   ? static_cast<gCInfoCommand *>(gCInfoCommandAddQuestActor::CreateObject())
                                   : static_cast<gCInfoCommand *>(gCInfoCommandPickPocket::CreateObject());
    if (!pCommand)
        return 0;
    std::string const strText(reinterpret_cast<char const *>(a_pData + 1), a_uSize - 1);
    pCommand->FromString(bCString(strText.c_str()));
    bCString const strLine = pCommand->ToString();
    pCommand->FromString(strLine);
    (void)pCommand->ToString();
    pCommand->ReleaseReference();
    return 0;
}
