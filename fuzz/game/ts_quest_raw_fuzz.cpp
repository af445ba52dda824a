// Reads a raw quest document (".xqst" text) from arbitrary bytes: the XML
// parser, then the quest's properties with its delivery, actor and log
// lists. Malformed text gives no tree; elements that do not read are
// dropped. Whatever was read must write to XML and read back into a new
// quest with the same lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/quests/ts_quest.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    bCXMLParser Parser;
    if (!Parser.Create(bCXMLParser::EEncoding_UTF8))
        std::abort();
    std::string const strText(reinterpret_cast<char const *>(a_pData), a_Size);
    bCXMLParserNode * pRoot = Parser.Parse(bCString(strText.c_str()));
    if (!pRoot)
        return 0;
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    if (pQuest->Deserialize(pRoot))
    {
        bCXMLParserNode Written;
        pQuest->Serialize(&Written);
        auto * pAgain = static_cast<gCQuest *>(gCQuest::CreateObject());
        if (!pAgain->Deserialize(&Written) ||
            pAgain->GetDeliveryEntities().GetCount() != pQuest->GetDeliveryEntities().GetCount() ||
            pAgain->GetActors().GetCount() != pQuest->GetActors().GetCount() ||
            pAgain->GetFinishedQuests().GetCount() != pQuest->GetFinishedQuests().GetCount())
            std::abort();
        for (TSI32 i = 0; i < pQuest->GetDeliveryEntities().GetCount(); ++i)
            if (!(pAgain->GetDeliveryEntities()[i].m_strEntity == pQuest->GetDeliveryEntities()[i].m_strEntity) ||
                pAgain->GetDeliveryEntities()[i].m_u32Amount != pQuest->GetDeliveryEntities()[i].m_u32Amount)
                std::abort();
        pAgain->ReleaseReference();
    }
    pQuest->ReleaseReference();
    delete pRoot;
    return 0;
}
