// Reads arbitrary bytes as the data block of a motion actor, a motion or a
// tree (the first byte chooses which), and the rest of the bytes as a
// motion's events file. Whatever sizes the block claims, the readers stay
// inside it and either fail, holding nothing, or hold what they read; the
// events parse ends at the end of the text with every frame in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size == 0)
        return 0;
    bCMemoryStream In;
    if (a_Size > 1)
        In.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    bCString const strSource("fuzz");
    switch (a_pData[0] % 4)
    {
    case 0:
    {
        eCMotionActorResource2 Resource;
        bool const             bRead = Resource.ReadDataBlock(In, strSource);
        if (bRead != (Resource.GetActor() != nullptr))
            std::abort();
        if (!bRead && (Resource.GetPhysicsCollection() || Resource.GetLookAtConstraints().GetCount() != 0))
            std::abort();
        break;
    }
    case 1:
    {
        eCMotionResource2 Resource;
        if (Resource.ReadDataBlock(In, strSource) != (Resource.GetEMFX3Motion() != nullptr))
            std::abort();
        break;
    }
    case 2:
    {
        eCSpeedTreeResource2 Resource;
        bool const           bRead = Resource.ReadDataBlock(In, strSource);
        if (bRead != (Resource.GetSpeedTreeWrapper() != nullptr) || (!bRead && Resource.GetRenderBuffer()))
            std::abort();
        break;
    }
    default:
    {
        bCString strText;
        if (a_Size > 1)
            strText = bCString(reinterpret_cast<char const *>(a_pData + 1), static_cast<TSI32>(a_Size - 1));
        bTObjArray<eCMotionResource2::SEffect> arrEffects;
        eCMotionResource2::ParseEvents(strText, arrEffects);
        // Every effect takes at least a number and two quotes of the text.
        if (arrEffects.GetCount() > static_cast<TSI32>(a_Size / 3 + 1))
            std::abort();
        break;
    }
    }
    return 0;
}
