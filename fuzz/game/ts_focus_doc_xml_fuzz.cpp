// Reads a raw focus document (".xfocmod", ".xfoccol" text) from arbitrary
// bytes: the XML parser, then the properties of a mode, a ground, look-at
// or interact collector (the first byte chooses), the interact collector's
// filters created by class name. Malformed text gives no tree; what was read
// writes to XML and reads back into a new document of the class.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/focus/ts_focusgroundcollector2.h"
#include "game/focus/ts_focusinteractcollector2.h"
#include "game/focus/ts_focuslookatcollector2.h"
#include "game/focus/ts_focusmode2.h"

namespace
{
    bCObjectBase * (*const g_arrFocusFactories[])() = {
        &gCFocusMode2::CreateObject, &gCFocusGroundCollector2::CreateObject, &gCFocusLookAtCollector2::CreateObject,
        &gCFocusInteractCollector2::CreateObject};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    g_PrepareFuzzScene();
    auto * const      pfnCreate = g_arrFocusFactories[a_pData[0] % std::size(g_arrFocusFactories)];
    bCXMLParserNode * pRoot     = g_FuzzParseXML(a_pData + 1, a_Size - 1);
    if (!pRoot)
        return 0;
    auto * pDocument = static_cast<eCDocObject *>(pfnCreate());
    if (pDocument->Deserialize(pRoot))
    {
        if (auto * pInteract = dynamic_cast<gCFocusInteractCollector2 *>(pDocument))
            for (gCFocusInteractFilter2 * pFilter : pInteract->GetFilters())
                if (pFilter && !pFilter->IsKindOf(&gCFocusInteractFilter2::GetThisType()))
                    std::abort();
        bCXMLParserNode Written;
        pDocument->Serialize(&Written);
        auto * pAgain = static_cast<eCDocObject *>(pfnCreate());
        if (!pAgain->Deserialize(&Written))
            std::abort();
        pAgain->ReleaseReference();
    }
    pDocument->ReleaseReference();
    delete pRoot;
    return 0;
}
