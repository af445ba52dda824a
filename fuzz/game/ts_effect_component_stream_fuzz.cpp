// Reads the effect component from arbitrary bytes: the first byte picks
// the form, the entity stream's record (class name, properties, the
// component's own version word) or the save game's data (one bool). The
// reader stays inside the bytes and refuses what it cannot read; a record
// that was read writes a record that reads back to the same bytes, and a
// save read gives the flag back as it writes.
//
// The seeds are a default and a filled record and both save flags, written
// into the folder named by KALDER_EFFECT_COMPONENT_SEEDS when that is set:
//
//   KALDER_EFFECT_COMPONENT_SEEDS=fuzz/corpus/effect_component_stream build/test/bin/fuzz_effect_component_stream
//   -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/effects/ts_effect_ps.h"

namespace
{
    std::string EffectComponentRecord(bCObjectBase & a_Object)
    {
        bCMemoryStream Out;
        bCAccessorPropertyObject(&a_Object).Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    bCObjectBase * ReadEffectComponentRecord(std::uint8_t const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        if (a_Size)
            In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        TSU16 u16Version = 0;
        bool  bPresent   = false;
        In.Read(u16Version);
        In.Read(bPresent);
        if (In.IsFailed() || !bPresent)
            return nullptr;
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(In);
        if (In.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            return nullptr;
        }
        return pObject;
    }

    void WriteEffectComponentSeeds(char const * a_pcFolder)
    {
        auto * pDefault = static_cast<gCEffect_PS *>(gCEffect_PS::CreateObject());
        g_WriteFuzzSeed(a_pcFolder, "default", std::string(1, '\0') + EffectComponentRecord(*pDefault));
        pDefault->ReleaseReference();
        auto * pFilled = static_cast<gCEffect_PS *>(gCEffect_PS::CreateObject());
        pFilled->SetEffect(bCString("eff_sample_brazier_ambient_01"));
        pFilled->SetEffectHigh(bCString("eff_high"));
        pFilled->SetOffset(bCVector(0.0f, 50.0f, 0.0f));
        pFilled->AccessLoopMode().SetValue(gEEffectLoopMode_Once);
        pFilled->AccessStopMode().SetValue(gEEffectStopMode_Kill);
        pFilled->AccessTargetMode().SetValue(gEEffectTargetMode_Script);
        pFilled->AccessTargetScript()  = bCString("FX_Target");
        pFilled->AccessUseMaxRepeats() = true;
        g_WriteFuzzSeed(a_pcFolder, "filled", std::string(1, '\0') + EffectComponentRecord(*pFilled));
        pFilled->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "save_on", std::string(1, '\x01') + std::string(1, '\x01'));
        g_WriteFuzzSeed(a_pcFolder, "save_off", std::string(1, '\x01') + std::string(1, '\0'));
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_EFFECT_COMPONENT_SEEDS"))
        WriteEffectComponentSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    if (a_pData[0] % 2 == 1)
    {
        auto *         pComponent = static_cast<gCEffect_PS *>(gCEffect_PS::CreateObject());
        bCMemoryStream In;
        if (a_Size > 1)
            In.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        bool const bRead = pComponent->ReadSaveGame(In) == bEResult_Ok;
        if (bRead)
        {
            bool const     bEnabled = pComponent->GetEnabled();
            bCMemoryStream Out;
            pComponent->WriteSaveGame(Out);
            Out.SetPosition(0, bEStreamSeekMode_Begin);
            pComponent->AccessEnabled() = !bEnabled;
            if (pComponent->ReadSaveGame(Out) != bEResult_Ok || pComponent->GetEnabled() != bEnabled)
                std::abort();
        }
        else if (a_Size > 1)
            std::abort(); // one byte is a flag
        pComponent->ReleaseReference();
        return 0;
    }
    bCObjectBase * pObject = ReadEffectComponentRecord(a_pData + 1, a_Size - 1);
    if (!pObject)
        return 0;
    if (!dynamic_cast<gCEffect_PS *>(pObject))
    {
        bCObjectBase::DiscardObject(pObject);
        return 0;
    }
    std::string const strFirst = EffectComponentRecord(*pObject);
    bCObjectBase *    pAgain =
        ReadEffectComponentRecord(reinterpret_cast<std::uint8_t const *>(strFirst.data()), strFirst.size());
    bool const bSame = pAgain && EffectComponentRecord(*pAgain) == strFirst;
    bCObjectBase::DiscardObject(pAgain);
    bCObjectBase::DiscardObject(pObject);
    if (!bSame)
        std::abort();
    return 0;
}
