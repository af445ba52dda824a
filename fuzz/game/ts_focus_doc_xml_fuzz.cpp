// Reads a raw focus document (".xfocmod", ".xfoccol", ".xfocind" text) from
// arbitrary bytes: the XML parser, then the properties of a mode, a ground,
// look-at or interact collector (a first byte below 0x80 chooses among
// them) or of an indicator of one of the indicator classes (a first byte of
// 0x80 or more chooses), the interact collector's filters created by class
// name. Malformed text gives no tree; what was read writes to XML and reads
// back into a new document of the class.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/focus/ts_focuscrosshairindicator2.h"
#include "game/focus/ts_focusgroundcollector2.h"
#include "game/focus/ts_focusinteractcollector2.h"
#include "game/focus/ts_focuslightindicators2.h"
#include "game/focus/ts_focuslookatcollector2.h"
#include "game/focus/ts_focusmode2.h"
#include "game/focus/ts_focusscreenpointindicator2.h"
#include "game/focus/ts_focusspawnindicator2.h"

namespace
{
    bCObjectBase * (*const g_arrFocusFactories[])() = {
        &gCFocusMode2::CreateObject, &gCFocusGroundCollector2::CreateObject, &gCFocusLookAtCollector2::CreateObject,
        &gCFocusInteractCollector2::CreateObject};
    bCObjectBase * (*const g_arrFocusIndicatorFactories[])() = {&gCFocusIndicator2::CreateObject,
                                                                &gCFocusCrossHairIndicator2::CreateObject,
                                                                &gCFocusScreenPointIndicator2::CreateObject,
                                                                &gCFocusHighlightIndicator2::CreateObject,
                                                                &gCFocusNameIndicator2::CreateObject,
                                                                &gCFocusHealthIndicator2::CreateObject,
                                                                &gCFocusSpawnIndicator2::CreateObject};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    g_PrepareFuzzScene();
    auto * const pfnCreate =
        a_pData[0] < 0x80 ? g_arrFocusFactories[a_pData[0] % std::size(g_arrFocusFactories)]
                          : g_arrFocusIndicatorFactories[(a_pData[0] - 0x80) % std::size(g_arrFocusIndicatorFactories)];
    bCXMLParserNode * pRoot = g_FuzzParseXML(a_pData + 1, a_Size - 1);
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
