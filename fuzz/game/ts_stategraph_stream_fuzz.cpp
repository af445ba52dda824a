// Reads a state-graph component (its property block and data block, with
// nested states, actions, filters and transitions) from arbitrary bytes as
// an object record. The reader must stay inside the bytes and refuse what
// it cannot read: counts beyond the bytes left or 65,536, cut records,
// unknown classes (left out). What it does read must be usable (processed,
// triggered) and must write and read back to the same bytes.
//
// Seeds: graphs written by the built classes (fuzz/corpus/stategraph_stream).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/stategraph/ts_stategraph_ps.h"

namespace
{
    gCStateGraph_PS * ReadStateGraph(void const * a_pData, std::size_t a_uSize)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_uSize));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(In);
        if (!pObject)
            return nullptr;
        if (!pObject->IsKindOf(&gCStateGraph_PS::GetThisType()))
        {
            bCObjectBase::DiscardObject(pObject);
            return nullptr;
        }
        return static_cast<gCStateGraph_PS *>(pObject);
    }

    std::string WriteStateGraph(gCStateGraph_PS * a_pGraph)
    {
        bCMemoryStream Out;
        bCPropertyObjectTypeBase::WriteObject(Out, a_pGraph);
        return g_FuzzStreamBytes(Out);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1 << 16)
        return 0;
    g_PrepareFuzzRun();
    g_PrepareFuzzScene();
    gCStateGraph_PS * pGraph = ReadStateGraph(a_pData, a_uSize);
    if (!pGraph)
        return 0;
    std::string const strFirst = WriteStateGraph(pGraph);
    // What was read runs: the default state, an event, a path.
    eCContactIterator Contacts;
    pGraph->OnProcess();
    pGraph->OnTrigger(nullptr, nullptr);
    pGraph->OnTouch(nullptr, Contacts);
    pGraph->OnDamage(nullptr, nullptr, 1, 2, Contacts);
    pGraph->OnProcess();
    if (pGraph->GetStateCount() > 0)
        pGraph->GoToState(pGraph->GetStateAt(pGraph->GetStateCount() - 1)->GetName());
    pGraph->OnProcess();
    pGraph->ReleaseReference();

    gCStateGraph_PS * pAgain = ReadStateGraph(strFirst.data(), strFirst.size());
    if (!pAgain)
        std::abort();
    std::string const strSecond = WriteStateGraph(pAgain);
    pAgain->ReleaseReference();
    if (strSecond != strFirst)
        std::abort();
    return 0;
}
