// Reads a compiled info (the optional object record gCInfo::LoadBinary
// takes) from arbitrary bytes. Whatever the bytes say, the reader must stay
// inside them and refuse what it cannot read (a count beyond the bytes, a
// sequence of another version, an object of an unknown class). What it
// does read must write and read back to the same bytes.
//
// The seeds are infos the writer itself makes; they are written into the
// folder named by KALDER_INFO_BINARY_SEEDS when that is set:
//
//   KALDER_INFO_BINARY_SEEDS=fuzz/corpus/info_binary build/test/bin/fuzz_info_binary -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocondition.h"

namespace
{
    std::string WriteInfo(gCInfo & a_Info)
    {
        bCMemoryStream Out;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(&a_Info)).Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    gCInfo * ReadInfo(void const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        return gCInfo::LoadBinary(In);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetName(bCString("Info_Seed"));
        g_WriteFuzzSeed(a_pcFolder, "empty", WriteInfo(*pInfo));
        pInfo->SetOwner(bCString("Trader"));
        pInfo->InsertComSeqItem(gEInfoCommand_Say);
        pInfo->InsertComSeqItem(gEInfoCommand_Say);
        auto * pCondition = static_cast<gCInfoCondition *>(gCInfoCondition::CreateObject());
        pInfo->InsertCondSeqItem(pCondition);
        pCondition->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "commands", WriteInfo(*pInfo));
        pInfo->ReleaseReference();
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_INFO_BINARY_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    gCInfo * pInfo = ReadInfo(a_pData, a_Size);
    if (!pInfo)
        return 0;
    std::string const strFirst = WriteInfo(*pInfo);
    pInfo->ReleaseReference();
    gCInfo * pAgain = ReadInfo(strFirst.data(), strFirst.size());
    if (!pAgain)
        std::abort();
    std::string const strSecond = WriteInfo(*pAgain);
    pAgain->ReleaseReference();
    if (strSecond != strFirst)
        std::abort();
    return 0;
}
