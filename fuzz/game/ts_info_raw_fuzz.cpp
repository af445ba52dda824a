// Reads a raw info document (".xinf" text) from arbitrary bytes: the XML
// parser, then the info's properties and its "Command" and "Condition"
// nodes. Malformed text gives no tree; nodes of unknown classes or of the
// wrong kind are dropped. Whatever was read must write to XML and read back
// into a new info with the same command and condition counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandsay.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    bCXMLParserNode * pRoot = g_FuzzParseXML(a_pData, a_Size);
    if (!pRoot)
        return 0;
    auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    if (pInfo->Deserialize(pRoot))
    {
        bCXMLParserNode Written;
        pInfo->Serialize(&Written);
        auto * pAgain = static_cast<gCInfo *>(gCInfo::CreateObject());
        if (!pAgain->Deserialize(&Written) || pAgain->GetComSeqItemCount() != pInfo->GetComSeqItemCount() ||
            pAgain->GetCondSeqItemCount() != pInfo->GetCondSeqItemCount())
            std::abort();
        pAgain->ReleaseReference();
    }
    pInfo->ReleaseReference();
    delete pRoot;
    return 0;
}
