// Loads arbitrary bytes as a raw camera effect (".xcae") and as a compiled
// effect record through the effect's loaders, with the seismic shake and
// its sources known to the registry: a file that does not parse or names a
// document of another class gives nothing, and what loads is a camera
// effect whose form writes again and whose shake runs a frame without
// touching memory it does not own.
//
// The seeds are a seismic shake with two sources in both forms; they are
// written into the folder named by KALDER_CAMERA_EFFECT_DOC_SEEDS when that
// is set:
//
//   KALDER_CAMERA_EFFECT_DOC_SEEDS=fuzz/corpus/camera_effect_doc build/test/bin/fuzz_camera_effect_doc -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/camera/ts_cameraeffectseismic.h"
#include "game/camera/ts_camerastate.h"

namespace
{
    char const * const s_pcEffectFolder = "data/raw/library/cameratypes";

    std::string const & PrepareEffectVolume()
    {
        static std::string const s_strFolder = []
        {
            std::string const strFolder = g_FuzzFolder("camera_effect_doc");
            std::filesystem::create_directories(strFolder + "/" + s_pcEffectFolder);
            std::ofstream(strFolder + "/" + s_pcEffectFolder + "/fuzz_shake.xcae") << "<Document/>";
            return g_MountFuzzVolume("camera_effect_doc", {s_pcEffectFolder});
        }();
        return s_strFolder;
    }

    void WriteEffectFile(void const * a_pData, std::size_t a_Size)
    {
        std::ofstream Out(PrepareEffectVolume() + "/" + s_pcEffectFolder + "/fuzz_shake.xcae",
                          std::ios::binary | std::ios::trunc);
        Out.write(static_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }

    std::string ReadEffectFile()
    {
        std::ifstream In(PrepareEffectVolume() + "/" + s_pcEffectFolder + "/fuzz_shake.xcae", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    }

    void WriteEffectSeeds(char const * a_pcFolder)
    {
        auto * pShake = static_cast<gCCameraEffectSeismicArray *>(gCCameraEffectSeismicArray::CreateObject());
        pShake->SetActive(true);
        pShake->SetDuration(1.0f);
        pShake->SetLookAtDistance(500.0f);
        for (TSF32 fFrequency : {3.0f, 7.0f})
        {
            auto * pSource = static_cast<gCCameraEffectSeismicSource *>(gCCameraEffectSeismicSource::CreateObject());
            pSource->SetAmplitude(bCVector(0.0f, fFrequency, 1.0f));
            pSource->SetFrequency(fFrequency);
            pShake->AccessSeismicSources().Add(pSource);
            pSource->ReleaseReference();
        }
        pShake->SaveRawAs(bCString("fuzz_shake"), bCString("#K4:/data/raw/library/cameratypes/"));
        g_WriteFuzzSeed(a_pcFolder, "raw_shake", ReadEffectFile());
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pShake)).Write(Stream);
        std::string strRecord(Stream.GetSize(), '\0');
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (!strRecord.empty())
            Stream.Read(strRecord.data(), static_cast<TSU32>(strRecord.size()));
        g_WriteFuzzSeed(a_pcFolder, "compiled_shake", strRecord);
        pShake->ReleaseReference();
    }

    void CheckEffect(gCCameraEffectBase * a_pEffect)
    {
        if (!a_pEffect)
            return;
        if (!a_pEffect->IsKindOf(&gCCameraEffectBase::GetThisType()))
            std::abort();
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(a_pEffect)).Write(Stream);
        if (Stream.IsWriteFailed())
            std::abort();
        // One frame of the effect on a plain state: it reads only its own
        // values and the state.
        gSCameraState         State;
        gSRunningCameraEffect Running;
        State.Frame.Pose.SetIdentity();
        State.Target.TargetSpace.SetIdentity();
        Running.Elapsed = 0.1f;
        a_pEffect->RunEffect(State, Running);
        a_pEffect->ReleaseReference();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    PrepareEffectVolume();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_CAMERA_EFFECT_DOC_SEEDS"))
            WriteEffectSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    WriteEffectFile(a_pData, a_Size);
    CheckEffect(gCCameraEffectBase::LoadRaw(bCString("fuzz_shake.xcae")));
    bCMemoryStream Stream;
    if (a_Size)
        Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    CheckEffect(gCCameraEffectBase::LoadBinary(Stream));
    return 0;
}
