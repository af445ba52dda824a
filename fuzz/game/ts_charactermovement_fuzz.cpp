// Reads a character movement's save chunk from arbitrary bytes. Whatever
// the counts and versions say, the reader must stay inside the bytes,
// allocate no more poses than they can hold and refuse what it cannot read,
// leaving the component as it was. A chunk that was read writes a chunk of
// the current version that reads back to the same bytes.
//
// The seeds are chunks the writer itself makes and an old chunk; they are
// written into the folder named by KALDER_CHARACTERMOVEMENT_SEEDS when that
// is set:
//
//   KALDER_CHARACTERMOVEMENT_SEEDS=fuzz/corpus/charactermovement build/test/bin/fuzz_charactermovement -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_stream.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/movement/ts_charactermovement_ps.h"

namespace
{
    std::string Chunk(gCCharacterMovement_PS & a_Movement)
    {
        bCMemoryStream Out;
        if (a_Movement.WriteSaveGame(Out) != bEResult_Ok)
            std::abort();
        return g_FuzzStreamBytes(Out);
    }

    TSBool ReadChunk(void const * a_pData, std::size_t a_Size, gCCharacterMovement_PS & a_Movement)
    {
        bCMemoryStream In;
        if (a_Size)
            In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        return a_Movement.ReadSaveGame(In) == bEResult_Ok;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        gCCharacterMovement_PS Fresh;
        g_WriteFuzzSeed(a_pcFolder, "fresh", Chunk(Fresh));
        gCCharacterMovement_PS Busy;
        bCQuaternion const     quatNone(0.0f, 0.0f, 0.0f, 1.0f);
        Busy.SetGoalPose(bCMotion(bCVector(100.0f, 0.0f, 50.0f), quatNone), TSTrue, TSTrue);
        Busy.SetHalfSpeedTimer(2.0f);
        Busy.SetAdditionalMovementVelo(bCVector(100.0f, 0.0f, 0.0f), 0.5f, 1.0f, 0.5f);
        bTValArray<bCMotion> arrPoses;
        arrPoses.Add(bCMotion(bCVector(0.0f, 50.0f, 100.0f), quatNone));
        arrPoses.Add(bCMotion(bCVector(0.0f, 0.0f, 200.0f), quatNone));
        Busy.ActivateFreeNavigationJump(arrPoses);
        g_WriteFuzzSeed(a_pcFolder, "jumping", Chunk(Busy));
        bCMemoryStream Old;
        Old.Write(static_cast<TSU16>(1));
        Old.Write(static_cast<TSI32>(gECharMovementMode_Walk));
        Old.Write(static_cast<TSI32>(gECharMovementMode_Stand));
        Old.Write(12.5f);
        Old.Write(90.0f);
        Old.Write(static_cast<TSU8>(1));
        g_WriteFuzzSeed(a_pcFolder, "version1", g_FuzzStreamBytes(Old));
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_CHARACTERMOVEMENT_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    gCCharacterMovement_PS Movement;
    std::string const      strBefore = Chunk(Movement);
    if (!ReadChunk(a_pData, a_Size, Movement))
    {
        if (Chunk(Movement) != strBefore)
            std::abort(); // a refused chunk changed the component
        return 0;
    }
    std::string const      strFirst = Chunk(Movement);
    gCCharacterMovement_PS Again;
    if (!ReadChunk(strFirst.data(), strFirst.size(), Again) || Chunk(Again) != strFirst)
        std::abort();
    return 0;
}
