// Parses arbitrary bytes as XML and reads the root as a window document into
// a new panel, with every window class the registry knows. Whatever reads
// must hold no more children than a document may, and must write back.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The GUI module stays for the whole run, as in the program.
    void PrepareGuiWindowFuzz()
    {
        static bool const s_bPrepared = []
        {
            g_PrepareFuzzRun();
            RKPanelkit_QueryModule();
            return true;
        }();
        (void)s_bPrepared;
    }

    TSI32 CountGuiFuzzWindows(eCGuiWindow2 const & a_Window)
    {
        TSI32 iCount = 1;
        if (!a_Window.IsWindow())
            return iCount;
        for (CFXWnd * pChild = a_Window.GetWnd()->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (eCGuiWindow2 * pWindow = eCGuiWindow2::FromHandle(pChild->GetSafeHandle()))
                iCount += CountGuiFuzzWindows(*pWindow);
        return iCount;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    PrepareGuiWindowFuzz();
    if (a_Size > 0x20000)
        return 0;
    bCXMLParser Parser;
    if (!Parser.Create(bCXMLParser::EEncoding_UTF8))
        return 0;
    bCXMLParserNode * pRoot =
        Parser.Parse(bCString(reinterpret_cast<char const *>(a_pData), static_cast<TSI32>(a_Size)));
    if (!pRoot)
        return 0;
    // The root's own class when it names a window class, as a document
    // loads; a panel otherwise.
    eCGuiWindow2 * pWindow = nullptr;
    bCString       strClass;
    if (pRoot->GetAttribute(bCString("ClassName"), strClass))
    {
        bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(strClass);
        if (pType && pType->IsKindOf(&eCGuiWindow2::GetThisType()))
        {
            bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(strClass.GetText());
            if (pObject && pObject->IsKindOf(&eCGuiWindow2::GetThisType()))
                pWindow = static_cast<eCGuiWindow2 *>(pObject);
            else if (pObject)
                pObject->ReleaseReference();
        }
    }
    if (!pWindow)
        pWindow = new eCGuiPanel2;
    pWindow->Deserialize(pRoot);
    if (pWindow->GetLayoutState() != eELayoutState_Idle)
        __builtin_trap();
    if (CountGuiFuzzWindows(*pWindow) > 1 + 0x20000 / 8)
        __builtin_trap();
    bCXMLParserNode Out;
    pWindow->Serialize(&Out);
    pWindow->ReleaseReference();
    delete pRoot;
    eCGuiWindow2::ClearDispatchList();
    return 0;
}
