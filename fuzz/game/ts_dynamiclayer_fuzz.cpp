// Reads a dynamic layer's body ("TESSELDL", version, the context as a
// property object) from arbitrary bytes into a layer. Whatever the bytes
// say, the reader must stay inside them, refuse what it cannot read, and
// leave no entity behind once the layer's data is released. What it does
// read must write and read back.
//
// The seeds are bodies the writer itself makes; they are written into the
// folder named by KALDER_DYNAMICLAYER_SEEDS when that is set:
//
//   KALDER_DYNAMICLAYER_SEEDS=fuzz/corpus/dynamiclayer build/test/bin/fuzz_dynamiclayer -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/layers/ts_dynamiclayer.h"

namespace
{
    std::string WriteLayer(gCDynamicLayer & a_Layer)
    {
        bCMemoryStream Out;
        a_Layer.WriteBody(Out);
        return g_FuzzStreamBytes(Out);
    }

    // Reads the bytes into a new layer and, when that works, writes it; the
    // layer's data is gone afterwards.
    TSBool ReadAndWrite(void const * a_pData, std::size_t a_Size, std::string & a_strWritten)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        gCDynamicLayer * pLayer = new gCDynamicLayer;
        pLayer->CreateData();
        TSBool const bRead = pLayer->ReadBody(In, bCString("fuzz.lrdyn"));
        if (bRead)
            a_strWritten = WriteLayer(*pLayer);
        pLayer->ReleaseData();
        pLayer->ReleaseReference();
        return bRead;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        gCDynamicLayer * pLayer = new gCDynamicLayer;
        pLayer->CreateData();
        g_WriteFuzzSeed(a_pcFolder, "empty", WriteLayer(*pLayer));
        for (char const * pcName : {"Well", "Lantern"})
            if (eCDynamicEntity * pEntity = pLayer->CreateDynamicEntity())
                pEntity->SetName(bCString(pcName));
        g_WriteFuzzSeed(a_pcFolder, "entities", WriteLayer(*pLayer));
        pLayer->ReleaseData();
        pLayer->ReleaseReference();
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_DYNAMICLAYER_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    eCSceneAdmin & Admin = g_PrepareFuzzScene();
    std::string    strFirst;
    TSBool const   bRead = ReadAndWrite(a_pData, a_Size, strFirst);
    if (Admin.GetNumberOfDynamicEntities() != 0)
        std::abort();
    if (!bRead)
        return 0;
    std::string strSecond;
    std::string strThird;
    if (!ReadAndWrite(strFirst.data(), strFirst.size(), strSecond) ||
        !ReadAndWrite(strSecond.data(), strSecond.size(), strThird) || strThird != strSecond)
        std::abort();
    if (Admin.GetNumberOfDynamicEntities() != 0)
        std::abort();
    return 0;
}
