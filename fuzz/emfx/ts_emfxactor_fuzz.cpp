// Reads arbitrary bytes as an actor file of the animation kit. Bad input must
// fail with a reason, never crash, hang or allocate without bound; what
// loads must write bytes that load again and write the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/emfx/ts_emfxfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    AnimKit::String strError;
    auto *          pLoaded = AnimKit::LoadActor(a_pData, a_Size, &strError);
    if (!pLoaded)
    {
        if (strError.empty())
            std::abort();
        return 0;
    }
    AnimKit::ByteArray Written;
    AnimKit::WriteActor(*pLoaded, Written);
    AnimKit::Delete(pLoaded);
    auto * pAgain = AnimKit::LoadActor(Written.data(), Written.size(), &strError);
    if (!pAgain)
        std::abort();
    AnimKit::ByteArray Again;
    AnimKit::WriteActor(*pAgain, Again);
    AnimKit::Delete(pAgain);
    if (Again != Written)
        std::abort();
    return 0;
}
