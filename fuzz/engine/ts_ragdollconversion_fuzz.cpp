// Converts arbitrary bytes as a rag-doll collection exported by the
// modelling tool. Whatever the bytes hold, the conversion answers a
// collection or none, never crashes, hangs or allocates without bound; a
// collection it answers holds as many actors as it counted, and its binary
// form (what the motion-actor resource stores) loads again and saves to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/components/animation2/ts_physxconvert3dsmax.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "platform/physx/ts_nxu.h"

namespace
{
    // One physics scene (and its SDK) for the whole run.
    eCPhysicsScene & RagDollFuzzScene()
    {
        static eCPhysicsScene * s_pScene = []
        {
            auto * pScene = new eCPhysicsScene;
            pScene->Initialize();
            return pScene;
        }();
        return *s_pScene;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (!RagDollFuzzScene().GetSDK())
        std::abort();
    eCPhysXConvert3DSMax        Convert;
    TSU32                       u32Actors = 0;
    NXU::NxuPhysicsCollection * pResult   = Convert.Convert(a_pData, a_Size, u32Actors);
    if (!pResult)
        return 0;
    if (pResult->actors.size() != u32Actors)
        std::abort();
    std::vector<unsigned char> arrSaved;
    NXU::saveCollection(*pResult, arrSaved);
    NXU::releaseCollection(pResult);
    NXU::NxuPhysicsCollection * pAgain = NXU::loadCollection("again", NXU::FT_BINARY, arrSaved.data(), arrSaved.size());
    if (!pAgain)
        std::abort();
    std::vector<unsigned char> arrAgain;
    NXU::saveCollection(*pAgain, arrAgain);
    NXU::releaseCollection(pAgain);
    if (arrAgain != arrSaved)
        std::abort();
    return 0;
}
