// Reads an info's runtime record (the save game's per-info state) from
// arbitrary bytes. A short record must fail the stream and leave the info's
// state as it was; a whole record must write back to its own first eight
// bytes with the version set to 1 and the bools as 0 or 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_info.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    pInfo->SetCurrentInfoCommandIndex(-77);
    bCMemoryStream In;
    In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    if (pInfo->ReadRuntimeData(In) != bEResult_Ok)
        std::abort();
    if (a_Size < 8)
    {
        if (!In.IsFailed() || pInfo->GetCurrentInfoCommandIndex() != -77 || pInfo->GetInfoGiven() ||
            pInfo->GetInfoIsRunnig())
            std::abort();
    }
    else
    {
        bCMemoryStream Out;
        pInfo->WriteRuntimeData(Out);
        std::string const strOut = g_FuzzStreamBytes(Out);
        std::string       strExpected(reinterpret_cast<char const *>(a_pData), 8);
        strExpected[0] = '\x01';
        strExpected[1] = '\x00';
        strExpected[2] = strExpected[2] ? '\x01' : '\x00';
        strExpected[7] = strExpected[7] ? '\x01' : '\x00';
        if (strOut != strExpected)
            std::abort();
    }
    pInfo->ReleaseReference();
    return 0;
}
