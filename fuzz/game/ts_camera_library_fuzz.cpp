// Loads arbitrary bytes as the compiled camera library ("compiled_camera.bin")
// through the camera admin's ReadCameraDocs: whatever the archive's headers
// and the documents say, the read ends, the type map holds camera types and
// the effect map camera effects only, each under its lower-cased file title,
// and every document the maps hold writes its compiled form. The current
// camera keeps its type only when the library has one of its name.
//
// The file lives in a private volume (a mounted "data" folder). The seeds
// are libraries the archive itself builds from raw camera types (among them
// a searching type with every constraint, transformation and search-space
// class) and effects, a seismic shake among them (the seed every_class;
// types_and_effect is the earlier library without the later classes);
// they are written into the folder named by KALDER_CAMERA_LIBRARY_SEEDS when
// that is set (the seeds solver_negative_count_0 to 3 are that library with
// one of the searching type's four array counts made -1 by hand):
//
//   KALDER_CAMERA_LIBRARY_SEEDS=fuzz/corpus/camera_library build/test/bin/fuzz_camera_library -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_cameracollision.h"
#include "game/camera/ts_cameraeffectseismic.h"
#include "game/camera/ts_cameraocclusion.h"
#include "game/camera/ts_cameratypeconstsolver.h"
#include "game/camera/ts_cssearchspaces.h"
#include "game/camera/ts_cstransformations.h"

namespace
{
    std::string const & PrepareCameraVolume()
    {
        static std::string const s_strFolder =
            std::getenv("KALDER_CAMERA_LIBRARY_SEEDS")
                ? g_MountFuzzVolume("camera_library", {"data/compiled/library", "data/raw/library/camera"})
                : g_MountFuzzVolume("camera_library", {"data/compiled/library"});
        return s_strFolder;
    }

    std::string CameraLibraryPath()
    {
        return PrepareCameraVolume() + "/data/compiled/library/compiled_camera.bin";
    }

    gCCameraAdmin & Admin()
    {
        static gCCameraAdmin & s_Admin = *new gCCameraAdmin();
        return s_Admin;
    }

    void WriteCameraLibrarySeeds(char const * a_pcFolder)
    {
        bCString const     strRaw("#K4:/data/raw/library/camera/");
        char const * const apcTypes[] = {"cam_normal", "Cam_Cinema", "CAM_NORMAL"};
        for (char const * pcTitle : apcTypes)
        {
            auto * pType = static_cast<gCCameraTypeBase *>(gCCameraTypeBase::CreateObject());
            pType->SetCamTargetMinDistance(200.0f);
            pType->SetCamTargetMaxDistance(500.0f);
            pType->SaveRawAs(bCString(pcTitle), strRaw);
            pType->ReleaseReference();
        }
        // A searching type with every constraint class, an empty constraint
        // entry, a curve and a regular and a reset space.
        auto * pSolver = static_cast<gCCameraTypeConstSolver *>(gCCameraTypeConstSolver::CreateObject());
        pSolver->SetUseWantedCameraAsFallback(true);
        auto * pAddend = static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject());
        pAddend->SetSolutionWeight(1.0f);
        pAddend->SetTargetCorrectionEnabled(true);
        bCObjectBase * const apConstraints[] = {gCCSConstraintCameraAngles::CreateObject(),
                                                gCCSConstraintDistanceToTarget::CreateObject(),
                                                nullptr,
                                                gCCSConstraintDistanceToWantedCam::CreateObject(),
                                                gCCSConstraintCameraCollision::CreateObject(),
                                                gCCSConstraintTargetOcclusion::CreateObject()};
        for (bCObjectBase * pConstraint : apConstraints)
        {
            pAddend->AccessCSConstraints().Add(static_cast<gCCSConstraintBase *>(pConstraint));
            if (pConstraint)
                pConstraint->ReleaseReference();
        }
        bCObjectBase * const apCurves[] = {
            gCCSTransformationBase::CreateObject(), gCCSTransformationInverse::CreateObject(),
            gCCSTransformationPowered::CreateObject(), gCCSTransformationSigmoid::CreateObject(),
            gCCSTransformationThreshold::CreateObject()};
        for (bCObjectBase * pCurve : apCurves)
        {
            pAddend->AccessCSTransformations().Add(static_cast<gCCSTransformationBase *>(pCurve));
            pCurve->ReleaseReference();
        }
        pSolver->AccessCSWeightedAddends().Add(pAddend);
        pAddend->ReleaseReference();
        for (auto * pSpaces : {&pSolver->AccessCSSearchSpaces(), &pSolver->AccessCSResetSpaces()})
            for (bCObjectBase * pMade :
                 {gCCSSearchSpaceBase::CreateObject(), gCCSSearchSpaceSlidingOctree::CreateObject(),
                  gCCSSearchSpaceTargetLine::CreateObject()})
            {
                auto * pSpace = static_cast<gCCSSearchSpaceBase *>(pMade);
                pSpace->SetActive(true);
                pSpaces->Add(pSpace);
                pSpace->ReleaseReference();
            }
        pSolver->SaveRawAs(bCString("cam_search"), strRaw);
        pSolver->ReleaseReference();
        auto * pEffect = static_cast<gCCameraEffectBase *>(gCCameraEffectBase::CreateObject());
        pEffect->SaveRawAs(bCString("quake"), strRaw);
        pEffect->ReleaseReference();
        auto * pShake  = static_cast<gCCameraEffectSeismicArray *>(gCCameraEffectSeismicArray::CreateObject());
        auto * pSource = static_cast<gCCameraEffectSeismicSource *>(gCCameraEffectSeismicSource::CreateObject());
        pShake->AccessSeismicSources().Add(pSource);
        pSource->ReleaseReference();
        pShake->SaveRawAs(bCString("shake"), strRaw);
        pShake->ReleaseReference();
        eSDocArchiveConfig Config;
        Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
        Config.m_strCompiledName   = "compiled_camera";
        Config.m_strCompiledExt    = ".bin";
        Config.m_strRawFolder      = strRaw;
        Config.m_arrRawExts.Add(gCCameraTypeBase::GetClassRawExt());
        Config.m_arrRawExts.Add(gCCameraEffectBase::GetClassRawExt());
        eCDocArchive Archive;
        Archive.Create(Config);
        if (!Archive.ImportRaw() || Archive.GetDocuments().GetCount() == 0 || !Archive.WriteBinary())
            std::fprintf(stderr, "fuzz_camera_library: the seed library was not written (%d documents)\n",
                         static_cast<int>(Archive.GetDocuments().GetCount()));
        std::ifstream     In(CameraLibraryPath(), std::ios::binary);
        std::string const strBytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        g_WriteFuzzSeed(a_pcFolder, "every_class", strBytes);
        for (char const * pcTitle : apcTypes)
            std::remove((PrepareCameraVolume() + "/data/raw/library/camera/" + pcTitle + ".xcat").c_str());
        std::remove((PrepareCameraVolume() + "/data/raw/library/camera/cam_search.xcat").c_str());
        std::remove((PrepareCameraVolume() + "/data/raw/library/camera/quake.xcae").c_str());
        std::remove((PrepareCameraVolume() + "/data/raw/library/camera/shake.xcae").c_str());
    }

    template <typename T> void CheckMap(eTDocObjectMap<T> const & a_Map)
    {
        for (TSI32 i = 0; i < a_Map.GetCount(); ++i)
        {
            T * const pDocument = a_Map.GetAt(i);
            if (!pDocument || !pDocument->IsKindOf(&T::GetThisType()) ||
                a_Map.Find(pDocument->GetFileKey()) != pDocument)
                std::abort();
            bCMemoryStream Stream;
            bCAccessorPropertyObject(static_cast<bCObjectBase *>(pDocument)).Write(Stream);
            if (Stream.IsWriteFailed())
                std::abort();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const strPath  = CameraLibraryPath();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_CAMERA_LIBRARY_SEEDS"))
            WriteCameraLibrarySeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    {
        std::ofstream Out(strPath, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }
    gCCameraAdmin & Camera           = Admin();
    Camera.AccessCurrentState().Name = "cam_normal";
    Camera.ReadCameraDocs();
    CheckMap(Camera.GetCameraTypes());
    CheckMap(Camera.GetCameraEffects());
    if (Camera.AccessCurrentState().Type != Camera.GetCameraTypes().Find(bCString("cam_normal")))
        std::abort();
    return 0;
}
