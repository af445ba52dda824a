// Reads the camera admin's save chunk from arbitrary bytes. A chunk of
// another version or one that ends early leaves no saved target space (the
// identity); whatever was read writes a chunk of the current version that
// reads back to the same bytes.
//
// The seeds are chunks the writer itself makes and a chunk of the old
// version; they are written into the folder named by
// KALDER_CAMERA_SAVEGAME_SEEDS when that is set:
//
//   KALDER_CAMERA_SAVEGAME_SEEDS=fuzz/corpus/camera_savegame build/test/bin/fuzz_camera_savegame -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_stream.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/camera/admin/ts_cameraadmin.h"

namespace
{
    gCCameraAdmin & Admin()
    {
        static gCCameraAdmin & s_Admin = *new gCCameraAdmin();
        return s_Admin;
    }

    std::string Chunk(gCCameraAdmin & a_Admin)
    {
        bCMemoryStream Out;
        if (a_Admin.WriteSaveGame(Out) != bEResult_Ok)
            std::abort();
        return g_FuzzStreamBytes(Out);
    }

    void ReadChunk(void const * a_pData, std::size_t a_Size, gCCameraAdmin & a_Admin)
    {
        bCMemoryStream In;
        if (a_Size)
            In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        a_Admin.ReadSaveGame(In);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        gCCameraAdmin & Camera = Admin();
        Camera.WorldDeactivate();
        g_WriteFuzzSeed(a_pcFolder, "identity", Chunk(Camera));
        bCMatrix matSpace;
        matSpace.SetToRotationAxisY(0.5f);
        matSpace.ModifyTranslation(bCVector(300.0f, 170.0f, 1200.0f));
        Camera.SetCameraTargetSpace(matSpace);
        Camera.Process();
        g_WriteFuzzSeed(a_pcFolder, "behind_player", Chunk(Camera));
        bCMemoryStream Old;
        Old.Write(static_cast<TSU32>(1));
        g_WriteFuzzSeed(a_pcFolder, "version1", g_FuzzStreamBytes(Old));
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_CAMERA_SAVEGAME_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    gCCameraAdmin & Camera = Admin();
    ReadChunk(a_pData, a_Size, Camera);
    std::string const strFirst = Chunk(Camera);
    bool const bRead = a_Size >= 4 + 64 && a_pData[0] == 2 && a_pData[1] == 0 && a_pData[2] == 0 && a_pData[3] == 0;
    // A chunk that was not read leaves the identity.
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    if (!bRead && !(Camera.GetSavedTargetSpace() == matIdentity))
        std::abort();
    ReadChunk(strFirst.data(), strFirst.size(), Camera);
    if (Chunk(Camera) != strFirst)
        std::abort();
    return 0;
}
