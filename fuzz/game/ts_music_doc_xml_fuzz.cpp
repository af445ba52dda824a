// Reads a raw music document (".xmloc", ".xmtra" text) from arbitrary
// bytes: the XML parser, then a location or a transition (the first byte
// chooses). A node of another tag is refused; what was read writes to XML
// and reads back into a new document of the class.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/music/ts_musiclocation2.h"
#include "game/music/ts_musictransition2.h"

namespace
{
    bCObjectBase * (*const g_arrMusicFactories[])() = {&gCMusicLocation2::CreateObject,
                                                       &gCMusicTransition2::CreateObject};
    char const * const g_arrMusicTags[]             = {"Location", "Transition"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    g_PrepareFuzzScene();
    std::size_t const iKind = a_pData[0] % std::size(g_arrMusicFactories);
    bCXMLParserNode * pRoot = g_FuzzParseXML(a_pData + 1, a_Size - 1);
    if (!pRoot)
        return 0;
    auto *     pDocument = static_cast<eCDocObject *>(g_arrMusicFactories[iKind]());
    bool const bRead     = pDocument->Deserialize(pRoot);
    if (bRead && pRoot->GetTag() != bCString(g_arrMusicTags[iKind]))
        std::abort();
    if (bRead)
    {
        bCXMLParserNode Written;
        pDocument->Serialize(&Written);
        if (Written.GetTag() != bCString(g_arrMusicTags[iKind]))
            std::abort();
        auto * pAgain = static_cast<eCDocObject *>(g_arrMusicFactories[iKind]());
        if (!pAgain->Deserialize(&Written))
            std::abort();
        pAgain->ReleaseReference();
    }
    pDocument->ReleaseReference();
    delete pRoot;
    return 0;
}
