// Reads the animation component's save-game record from arbitrary bytes.
// Whatever the pose state and matrix count say, the reader must stay inside
// the bytes, allocate no more than they can hold, and either fail or leave
// a consistent component (a dead body with a pose or a pending rag-doll),
// which it then writes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/animation2/ts_animation_ps.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    auto * pSet = new eCAnimation_PS;
    if (pSet->ReadSaveGame(Stream) == bEResult_Ok)
    {
        TSBool const bPending = (pSet->GetStateFlags() & eCAnimation_PS::ms_u8RagDollPending) != 0;
        if (pSet->IsDead() && !bPending && !pSet->HasStaticPose())
            std::abort();
        bCMemoryStream Out;
        pSet->WriteSaveGame(Out);
    }
    pSet->ReleaseReference();
    return 0;
}
