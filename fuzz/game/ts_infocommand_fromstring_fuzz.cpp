// Reads arbitrary text into one info command through its one-line form
// (FromString), as the editor's command line does: the first byte picks the
// command class (among the registered command classes with a factory, by
// class name), the rest is the line. Nothing may fail or read outside
// the text, and the command takes its own line again.
//
// Seeds: Say lines with 0 to 5 double quotes and RemoveQuestActor lines
// with 0 to 4 words (placeholders among them), StartFixCamera lines with
// and without blanks in the offset's word, one or two lines of PickPocket,
// Attack, BoostAttribs, MoveTo, KillNPC, AddNPCInfo and
// AddInfoSystemEndScript, written into the folder named by
// KALDER_INFOCOMMAND_FROMSTRING_SEEDS when that is set (the class byte is
// the class's position among the sorted command classes, so the seeds are
// written again whenever a command class is added):
//
//   KALDER_INFOCOMMAND_FROMSTRING_SEEDS=fuzz/corpus/infocommand_fromstring \
//       build/test/bin/fuzz_infocommand_fromstring -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/infos/ts_infocommandaddinfosystemendscript.h"
#include "game/infos/ts_infocommandaddnpcinfo.h"
#include "game/infos/ts_infocommandcombat.h"
#include "game/infos/ts_infocommandfixcamera.h"
#include "game/infos/ts_infocommandnpc.h"
#include "game/infos/ts_infocommandpickpocket.h"

namespace
{
    void WriteSeeds(char const * a_pcFolder)
    {
        char const         cSay       = g_FuzzSayByte();
        char const * const arrLines[] = {"player",
                                         "npc \"Hello",
                                         "npc \"Hello\"",
                                         "Diego \"Who are you?\" \"(angry",
                                         "Diego \"Who are you?\" \"(angry)\"",
                                         "owner \"a\" \"b\" \"c"};
        for (std::size_t i = 0; i < sizeof(arrLines) / sizeof(arrLines[0]); ++i)
            g_WriteFuzzSeed(a_pcFolder, ("say_quotes_" + std::to_string(i)).c_str(),
                            std::string(1, cSay) + arrLines[i]);
        char const cRemove = g_FuzzInfoCommandByte(gCInfoCommandRemoveQuestActor::GetThisType());
        for (std::size_t i = 0; i < std::size(g_arrFuzzRemoveQuestActorLines); ++i)
            g_WriteFuzzSeed(a_pcFolder, ("removequestactor_words_" + std::to_string(i)).c_str(),
                            std::string(1, cRemove) + g_arrFuzzRemoveQuestActorLines[i]);
        char const         cFixCamera          = g_FuzzInfoCommandByte(gCInfoCommandStartFixCamera::GetThisType());
        char const * const arrFixCameraLines[] = {
            "player", "npc  1;2;3 250 100 400 90 10 45 20 300 180 800 700 25 150 false", "npc  1; 2; 3 250 100 400"};
        for (std::size_t i = 0; i < std::size(arrFixCameraLines); ++i)
            g_WriteFuzzSeed(a_pcFolder, ("startfixcamera_vector_" + std::to_string(i)).c_str(),
                            std::string(1, cFixCamera) + arrFixCameraLines[i]);
        // The pickpocket, combat, character, note and end-script commands.
        struct SClassLine
        {
            bCPropertyObjectTypeBase const & Type;
            char const *                     pcName;
            char const *                     pcLine;
        };
        SClassLine const arrClassLines[] = {
            {gCInfoCommandPickPocket::GetThisType(), "pickpocket_0", "player \"give it\" \"(softly)\""},
            {gCInfoCommandPickPocket::GetThisType(), "pickpocket_1", "  npc \"unbalanced"},
            {gCInfoCommandAttack::GetThisType(), "attack", "player  Kill"},
            {gCInfoCommandBoostAttribs::GetThisType(), "boostattribs", "npc gEBoostTarget_Strength"},
            {gCInfoCommandMoveTo::GetThisType(), "moveto", "npc player"},
            {gCInfoCommandKillNPC::GetThisType(), "killnpc", "Wolf"},
            {gCInfoCommandAddNPCInfo::GetThisType(), "addnpcinfo",
             "Trader gEInfoLocation_Harbor gEInfoNPCType_Teacher NPCINFO_Trader"},
            {gCInfoCommandAddInfoSystemEndScript::GetThisType(), "addinfosystemendscript", "OnEnd Trader PC_Hero -7"}};
        for (SClassLine const & Seed : arrClassLines)
            g_WriteFuzzSeed(a_pcFolder, Seed.pcName, std::string(1, g_FuzzInfoCommandByte(Seed.Type)) + Seed.pcLine);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INFOCOMMAND_FROMSTRING_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    std::vector<bCPropertyObjectTypeBase *> const & arrClasses = g_FuzzInfoCommandClasses();
    if (a_uSize < 1 || a_uSize > 1 << 12 || arrClasses.empty())
        return 0;
    bCPropertyObjectTypeBase * pType    = arrClasses[a_pData[0] % arrClasses.size()];
    auto *                     pCommand = static_cast<gCInfoCommand *>(pType->CreateNewObject());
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
