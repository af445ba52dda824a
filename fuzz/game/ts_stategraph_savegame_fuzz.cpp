// Reads the state-graph component's save-game record (the target state's
// name) from arbitrary bytes into a graph of three states. A cut record
// fails with the stream failed; a name the graph does not hold is refused
// and the graph keeps its state; what a read record leaves is written as a
// record that reads back into the same state.
//
// Seeds: records written by the component (fuzz/corpus/stategraph_savegame).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/stategraph/ts_stategraph_ps.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1 << 16)
        return 0;
    g_PrepareFuzzRun();
    auto *              pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
    gCStateGraphState * pA     = pGraph->InsertNewState(bCString("A"));
    gCStateGraphState * pB     = pGraph->InsertNewState(bCString("B"));
    pGraph->InsertNewState(bCString("C"));
    pA->AddTransition(pB);
    pGraph->SetDefaultState(bCString("A"));

    bCMemoryStream In;
    In.Write(a_pData, static_cast<TSU32>(a_uSize));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    bEResult const enuResult = pGraph->ReadSaveGame(In);
    if (enuResult != bEResult_Ok)
    {
        if (pGraph->GetCurrentState() != pA)
            std::abort();
    }
    else
    {
        bCMemoryStream Out;
        if (pGraph->WriteSaveGame(Out) != bEResult_Ok)
            std::abort();
        // What it writes reads back into the same state.
        bCString const strCurrent = pGraph->GetCurrentStateName();
        Out.SetPosition(0, bEStreamSeekMode_Begin);
        pGraph->SetCurrentState(pA);
        if (pGraph->ReadSaveGame(Out) != bEResult_Ok || !(pGraph->GetCurrentStateName() == strCurrent))
            std::abort();
    }
    pGraph->ReleaseReference();
    return 0;
}
