// Reads arbitrary bytes as the compiled window library's record of one
// window document (the optional-object frame, the class and its record with
// the children). Counts the bytes cannot hold and trees nested too deep must
// fail; whatever reads must write back.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "panelkit/ts_guimodule.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    static bool const s_bPrepared = []
    {
        g_PrepareFuzzRun();
        RKPanelkit_QueryModule();
        return true;
    }();
    (void)s_bPrepared;
    if (a_Size > 0x20000)
        return 0;
    bCMemoryStream Stream;
    if (a_Size)
        Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadBinary(Stream);
    if (!pWindow)
        return 0;
    if (pWindow->GetLayoutState() != eELayoutState_Idle)
        __builtin_trap();
    bCMemoryStream Out;
    pWindow->Write(Out);
    pWindow->ReleaseReference();
    eCGuiWindow2::ClearDispatchList();
    return 0;
}
