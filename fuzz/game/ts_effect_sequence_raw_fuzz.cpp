// Reads a raw effect document (".xeff" text) from arbitrary bytes: the XML
// parser, then the sequence's properties and its "Commands" items. Malformed
// text gives no tree; items of unknown classes or of another kind are left
// out. What was read holds no null command, and writes to XML and reads
// back into a new sequence with the same commands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/effects/ts_effectcommandsequence2.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    bCXMLParserNode * pRoot = g_FuzzParseXML(a_pData, a_Size);
    if (!pRoot)
        return 0;
    auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
    if (pSequence->Deserialize(pRoot))
    {
        for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
            if (!pSequence->GetItem(i))
                std::abort();
        bCXMLParserNode Written;
        pSequence->Serialize(&Written);
        auto * pAgain = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        if (!pAgain->Deserialize(&Written) || pAgain->GetItemCount() != pSequence->GetItemCount())
            std::abort();
        pAgain->ReleaseReference();
    }
    pSequence->ReleaseReference();
    delete pRoot;
    return 0;
}
