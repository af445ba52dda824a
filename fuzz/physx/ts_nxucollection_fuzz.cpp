// Reads arbitrary bytes as a physics collection, the first byte choosing
// the text or the binary form. Bad input must give a null collection, never
// crash, hang or allocate beyond what the caps allow; an accepted one must
// instantiate into a scene, save, and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/physx/ts_nxu.h"

namespace
{
    class CNxuAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
        void * malloc(size_t size) override { return std::malloc(size); }
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override { std::free(p); }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, size_t a_Size)
{
    if (a_Size == 0)
        return 0;
    NXU::NXU_FileType const     enuType     = (a_pData[0] & 1) ? NXU::FT_BINARY : NXU::FT_XML;
    NXU::NxuPhysicsCollection * pCollection = NXU::loadCollection("fuzz", enuType, a_pData + 1, a_Size - 1);
    if (!pCollection)
        return 0;
    std::vector<unsigned char> arrBytes;
    NXU::saveCollection(*pCollection, arrBytes);
    NXU::NxuPhysicsCollection * pBack = NXU::loadCollection("back", NXU::FT_BINARY, arrBytes.data(), arrBytes.size());
    if (!pBack)
        std::abort();
    std::vector<unsigned char> arrAgain;
    NXU::saveCollection(*pBack, arrAgain);
    if (arrAgain != arrBytes)
        std::abort();
    NXU::releaseCollection(pBack);

    static CNxuAllocator s_Allocator;
    NxPhysicsSDK *       pSDK =
        NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &s_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
    if (pSDK)
    {
        NxSceneDesc Desc;
        if (NxScene * pScene = pSDK->createScene(Desc))
        {
            NXU::instantiateCollection(pCollection, *pSDK, pScene, nullptr, nullptr);
            pSDK->releaseScene(*pScene);
        }
        pSDK->release();
    }
    NXU::releaseCollection(pCollection);
    return 0;
}
