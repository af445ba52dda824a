// Loads arbitrary bytes as a raw camera type (".xcat") and a raw camera
// effect (".xcae") through the camera admin's raw loaders: a file that does
// not parse or names a document of another class gives nothing (a document
// of another class is released), and whatever the maps take is a camera
// type or a camera effect under the file's title that writes its form.
//
// The files live in a private volume (the raw camera folder, mounted). The
// seeds are a camera type the class writes, split into documents of a few
// attributes each, and a camera effect the class writes; they are written
// into the folder named by KALDER_CAMERA_RAW_SEEDS when that is set:
//
//   KALDER_CAMERA_RAW_SEEDS=fuzz/corpus/camera_raw build/test/bin/fuzz_camera_raw -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/camera/admin/ts_cameraadmin.h"

namespace
{
    char const * const s_pcRawFolder = "data/raw/library/cameratypes";

    // The volume with the two files there before it is mounted, so that the
    // file system knows them.
    std::string const & PrepareRawVolume()
    {
        static std::string const s_strFolder = []
        {
            std::string const strFolder = g_FuzzFolder("camera_raw");
            std::filesystem::create_directories(strFolder + "/" + s_pcRawFolder);
            std::ofstream(strFolder + "/" + s_pcRawFolder + "/fuzz_type.xcat") << "<Document/>";
            std::ofstream(strFolder + "/" + s_pcRawFolder + "/fuzz_effect.xcae") << "<Document/>";
            return g_MountFuzzVolume("camera_raw", {s_pcRawFolder});
        }();
        return s_strFolder;
    }

    gCCameraAdmin & Admin()
    {
        static gCCameraAdmin & s_Admin = *new gCCameraAdmin();
        return s_Admin;
    }

    void WriteFile(char const * a_pcName, void const * a_pData, std::size_t a_Size)
    {
        std::ofstream Out(PrepareRawVolume() + "/" + s_pcRawFolder + "/" + a_pcName,
                          std::ios::binary | std::ios::trunc);
        Out.write(static_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }

    std::string ReadFile(char const * a_pcName)
    {
        std::ifstream In(PrepareRawVolume() + "/" + s_pcRawFolder + "/" + a_pcName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    }

    // The document split into documents of a few attributes each (the class
    // name in every one): each reaches the reader's paths for its kinds of
    // value in a fraction of the whole document's text, and an input that
    // grows from one is parsed the six times of an input in less time.
    void WriteSeedParts(char const * a_pcFolder, char const * a_pcName, std::string const & a_strDocument)
    {
        std::string const        strClass = "\tClassName=";
        std::string              strHead, strTail, strClassLine;
        std::vector<std::string> arrAttributes;
        std::size_t              uPos = 0;
        while (uPos < a_strDocument.size())
        {
            std::size_t const uEnd    = a_strDocument.find('\n', uPos);
            std::size_t const uNext   = uEnd == std::string::npos ? a_strDocument.size() : uEnd + 1;
            std::string const strLine = a_strDocument.substr(uPos, uNext - uPos);
            if (strLine.rfind(strClass, 0) == 0)
                strClassLine = strLine;
            else if (!strLine.empty() && strLine[0] == '\t')
                arrAttributes.push_back(strLine);
            else if (arrAttributes.empty() && strClassLine.empty())
                strHead += strLine;
            else
                strTail += strLine;
            uPos = uNext;
        }
        constexpr std::size_t uPerPart = 36;
        for (std::size_t i = 0, n = 0; i < arrAttributes.size(); i += uPerPart, ++n)
        {
            std::string strPart = strHead + strClassLine;
            for (std::size_t j = i; j < arrAttributes.size() && j < i + uPerPart; ++j)
                strPart += arrAttributes[j];
            g_WriteFuzzSeed(a_pcFolder, (std::string(a_pcName) + "_" + std::to_string(n)).c_str(), strPart + strTail);
        }
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        bCString const strFolder("#K4:/data/raw/library/cameratypes/");
        auto *         pType = static_cast<gCCameraTypeBase *>(gCCameraTypeBase::CreateObject());
        pType->SetCamTargetMinDistance(200.0f);
        pType->SaveRawAs(bCString("fuzz_type"), strFolder);
        pType->ReleaseReference();
        WriteSeedParts(a_pcFolder, "type", ReadFile("fuzz_type.xcat"));
        auto * pEffect = static_cast<gCCameraEffectBase *>(gCCameraEffectBase::CreateObject());
        pEffect->SaveRawAs(bCString("fuzz_effect"), strFolder);
        pEffect->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "effect", ReadFile("fuzz_effect.xcae"));
    }

    template <typename T> void CheckDocument(T * a_pDocument)
    {
        if (!a_pDocument)
            return;
        if (!a_pDocument->IsKindOf(&T::GetThisType()))
            std::abort();
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(a_pDocument)).Write(Stream);
        if (Stream.IsWriteFailed())
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    PrepareRawVolume();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_CAMERA_RAW_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    WriteFile("fuzz_type.xcat", a_pData, a_Size);
    WriteFile("fuzz_effect.xcae", a_pData, a_Size);
    gCCameraTypeBase * const pType = gCCameraTypeBase::LoadRaw(bCString("fuzz_type.xcat"));
    CheckDocument(pType);
    if (pType)
        pType->ReleaseReference();
    gCCameraEffectBase * const pEffect = gCCameraEffectBase::LoadRaw(bCString("fuzz_effect.xcae"));
    CheckDocument(pEffect);
    if (pEffect)
        pEffect->ReleaseReference();
    // The admin's loaders, reloading in place what they hold.
    gCCameraAdmin & Camera = Admin();
    Camera.LoadRawCameraType(bCString("fuzz_type"), true);
    Camera.LoadRawCameraEffect(bCString("fuzz_effect"), true);
    CheckDocument(Camera.GetCameraTypes().Find(bCString("fuzz_type")));
    CheckDocument(Camera.GetCameraEffects().Find(bCString("fuzz_effect")));
    return 0;
}
