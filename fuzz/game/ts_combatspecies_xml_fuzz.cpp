// Reads a raw combat species (".xcs" text) from arbitrary bytes: the XML
// parser, then a new species read through Deserialize, as LoadRaw does after
// reading the file, with its elements' templates followed among the
// siblings (a chain that repeats or runs deeper than 64 steps stops). The
// species then writes itself back, reducing elements against their
// templates; the written tree must read again into as many styles, moves
// and fight AIs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/combat/ts_combatspecies.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    bCXMLParserNode * pRoot = g_FuzzParseXML(a_pData, a_Size);
    if (!pRoot)
        return 0;
    auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    if (pSpecies->Deserialize(pRoot))
    {
        bCXMLParserNode Written;
        Written.SetTag(bCString("Document"));
        pSpecies->Serialize(&Written);
        auto * pAgain = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
        if (!pAgain->Deserialize(&Written) || pAgain->GetStyleCount() != pSpecies->GetStyleCount() ||
            pAgain->GetMoveCount() != pSpecies->GetMoveCount() ||
            pAgain->GetFightAICount() != pSpecies->GetFightAICount())
            std::abort();
        pAgain->ReleaseReference();
    }
    pSpecies->ReleaseReference();
    delete pRoot;
    return 0;
}
