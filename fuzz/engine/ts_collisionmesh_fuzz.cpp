// Reads arbitrary bytes as a collision mesh resource's data block with its
// cooked meshes. A bad block must fail the load with nothing kept, never
// crash, hang or allocate beyond what the bytes hold; a block that loads must
// write out a block that loads again with the same counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/physics/admin/ts_myallocator.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "platform/physx/ts_physx.h"

namespace
{
    NxPhysicsSDK * SDK()
    {
        static eCMyAllocator  s_Allocator;
        static NxPhysicsSDK * s_pSDK =
            NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &s_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
        return s_pSDK;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (!SDK())
        std::abort();
    eCCollisionMeshResource2::SetSDKAccess(&SDK);
    bCMemoryStream In;
    if (a_Size)
        In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    eCCollisionMeshResource2 Resource;
    if (!Resource.ReadData(In))
    {
        if (Resource.GetNumTriangleMeshes() || Resource.GetNumConvexMeshes() || Resource.GetNumMaterials())
            std::abort();
        return 0;
    }
    bCMemoryStream Out;
    Resource.WriteData(Out);
    Out.SetPosition(0, bEStreamSeekMode_Begin);
    eCCollisionMeshResource2 Again;
    if (!Again.ReadData(Out) || Again.GetNumTriangleMeshes() != Resource.GetNumTriangleMeshes() ||
        Again.GetNumConvexMeshes() != Resource.GetNumConvexMeshes() ||
        Again.GetNumMaterials() != Resource.GetNumMaterials())
        std::abort();
    return 0;
}
